/*
 * Forwards each button operation of the haptics test screen to VibroManager, which drops it while
 * its gate is closed.
 */
#include "platform/Vibrator.h"

#include "platform/VibroManager.h"

void Vibrator::OnCreated() {
    // The gate is class-wide, so this affects haptics everywhere; it stays closed when the device
    // lacks support.
    VibroManager::ChangeState(true);
}

void Vibrator::Selection() {
    VibroManager::Selection();
}

void Vibrator::ImpactLight() {
    VibroManager::Impact(ImpactFeedback::Light);
}

void Vibrator::ImpactMedium() {
    VibroManager::Impact(ImpactFeedback::Medium);
}

void Vibrator::ImpactHeavy() {
    VibroManager::Impact(ImpactFeedback::Heavy);
}

void Vibrator::NotificationSuccess() {
    VibroManager::Notification(NotificationFeedback::Success);
}

void Vibrator::NotificationWarning() {
    VibroManager::Notification(NotificationFeedback::Warning);
}

void Vibrator::NotificationError() {
    VibroManager::Notification(NotificationFeedback::Error);
}
