/*
 * Passes haptic requests on to AndroidVibration while one shared flag is set, and drops them
 * silently otherwise.
 */
#include "platform/VibroManager.h"

#include "platform/AndroidVibration.h"

void VibroManager::ChangeState(bool state) {
    // Support is queried only when opening, since a false state short-circuits the check.
    m_isActive = state && IsSupport();
}

bool VibroManager::IsSupport() {
    return AndroidVibration::IsSupport();
}

void VibroManager::Selection() {
    if (m_isActive) AndroidVibration::Selection();
}

void VibroManager::Impact(ImpactFeedback feedback) {
    if (m_isActive) AndroidVibration::Impact(feedback);
}

void VibroManager::Notification(NotificationFeedback feedback) {
    if (m_isActive) AndroidVibration::Notification(feedback);
}
