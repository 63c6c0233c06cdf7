#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "platform/UIController.h"

// Scene component of the haptics test screen: opens the haptics gate when created and offers one
// operation per feedback for the screen's buttons.
class Vibrator : public Engine::Component {
public:
    // The screen's panel, set by the layout.
    Engine::Handle<UIController> ui;

    void Selection();
    void ImpactLight();
    void ImpactMedium();
    void ImpactHeavy();
    void NotificationSuccess();
    void NotificationWarning();
    void NotificationError();

protected:
    void OnCreated() override;
};
