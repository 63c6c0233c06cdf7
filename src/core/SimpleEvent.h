#pragma once

#include <string_view>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace Quillmont::Core {

// Relays an animation event on its object as a code event, so a screen can learn when a clip
// reaches a given frame.
class SimpleEvent final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    // The function name a clip's event calls.
    static constexpr std::string_view kEventFunction = "AnimationEvent";

    Engine::Event<> OnSignal;

    // Called by the animation event.
    void AnimationEvent() { OnSignal.Invoke(); }

    bool OnAnimationEvent(std::string_view functionName, const Engine::AnimationEventArgs&) override {
        if (functionName != kEventFunction) return false;
        AnimationEvent();
        return true;
    }
};

}  // namespace Quillmont::Core
