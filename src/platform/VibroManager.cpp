/*
 * Forwards haptic requests to AndroidVibration while the current world's flag is set, and silently
 * drops them otherwise.
 */
#include "platform/VibroManager.h"

#include "platform/AndroidVibration.h"

void VibroManager::ChangeState(bool state) {
    // Without a world there is no gate to open or close.
    if (!Engine::Runtime::TryCurrent()) return;
    // With state false the support check is skipped, so closing never queries the device.
    m_isActive.Get() = state && IsSupport();
}

bool VibroManager::IsSupport() {
    return AndroidVibration::IsSupport();
}

void VibroManager::Selection() {
    if (IsActive()) AndroidVibration::Selection();
}

void VibroManager::Impact(ImpactFeedback feedback) {
    if (IsActive()) AndroidVibration::Impact(feedback);
}

void VibroManager::Notification(NotificationFeedback feedback) {
    if (IsActive()) AndroidVibration::Notification(feedback);
}
