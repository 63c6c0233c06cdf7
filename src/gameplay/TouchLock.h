#pragma once

#include "engine/events/WorldEvent.h"

// The game-wide touch lock. A screen that must keep the table still (customize, rate-us) locks it
// while open; the drag ignores every touch while the last raise was true. There is no counter: the
// last call wins, and unlocking while unlocked simply raises false again.
class TouchLock {
public:
    TouchLock() = delete;

    static inline Engine::WorldEvent<bool> OnSuccessTouch;

    static void LockTouch() { OnSuccessTouch.Invoke(true); }
    static void UnlockTouch() { OnSuccessTouch.Invoke(false); }
};
