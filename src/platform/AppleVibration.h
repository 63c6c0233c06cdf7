#pragma once

#include "platform/HapticFeedback.h"

// The iOS counterpart of AndroidVibration: the game ships no iOS haptics, so it supports nothing
// and plays nothing.
class AppleVibration {
public:
    AppleVibration() = delete;

    static bool IsSupport() { return false; }
    static void Selection() {}
    static void Impact(ImpactFeedback) {}
    static void Notification(NotificationFeedback) {}
};
