#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/tweens/SequenceRef.h"

namespace Engine {
class Transform;
}

// The level's own animations: the pieces growing in at the start and the squash of the finished
// toy. Each call plays sequences of its own, so a new one never stops one that runs.
class LevelAnimation {
public:
    // true when the animation played to its end, then false when its sequence ends (a stopped one
    // reports only false).
    using CompleteCallback = std::function<void(bool)>;

    LevelAnimation() = delete;

    // Every target grows from nothing at its place, 0.5 further from the camera, back to its pose,
    // and lands with a drop wobble, after `delay` seconds at nothing. One sequence per target, in
    // the order given; null entries are skipped (and get an empty sequence).
    static std::vector<Engine::SequenceRef> TweenLevelGenerateLevelAnimation(
        std::span<Engine::Transform* const> targets, float delay = 0.0f);
    // The finished toy swells, dips and settles, then returns to the scale it had.
    static Engine::SequenceRef TweenLevelCollectAnimation(Engine::Transform& target,
                                                          CompleteCallback onComplete = {});
};
