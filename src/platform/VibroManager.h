#pragma once

#include "engine/core/WorldLocal.h"
#include "platform/HapticFeedback.h"

// The one gate to haptics: every request passes only while the gate is open, and the gate only
// opens on a device that can vibrate. The player's vibration setting is forwarded here by the
// audio manager; a Vibrator scene object opens it as well. Class-wide within its runtime (a new
// runtime starts closed), main thread only.
class VibroManager {
public:
    VibroManager() = delete;

    static bool IsActive() {
        const bool* active = m_isActive.Find();
        return active && *active;
    }
    // Opens the gate when asked to and the device supports haptics; closes it otherwise.
    static void ChangeState(bool state);
    static bool IsSupport();

    static void Selection();
    static void Impact(ImpactFeedback feedback);
    static void Notification(NotificationFeedback feedback);

private:
    static inline Engine::WorldLocal<bool> m_isActive;
};
