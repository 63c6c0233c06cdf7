#pragma once

#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"

namespace Engine {

class Component;
class GameObject;

// What an event call carries. The references stay valid for the whole call, even if the receiver
// stops the player, removes the clip or destroys the object.
struct AnimationEventArgs {
    const AnimationEvent& event;  // time, function name and the optional parameters
    const AnimationClip& clip;
    Handle<Component> player;  // the Animation or Animator that played the clip

    int IntParameter(int fallback = 0) const { return event.intParameter.value_or(fallback); }
    std::string_view StringParameter() const {
        return event.stringParameter ? std::string_view(*event.stringParameter) : std::string_view();
    }
};

// Implemented by components that take a clip's events, next to Component:
//   class Button : public Engine::Component, public Engine::AnimationEventReceiver {
//       bool OnAnimationEvent(std::string_view function, const Engine::AnimationEventArgs& args) override {
//           if (function == "OnPressed") { Press(args.IntParameter()); return true; }
//           return false;
//       }
//   };
// Every enabled receiver on the animated object is offered each event, in component order; one
// that runs the function returns true. An event no receiver takes is logged once per clip and
// function name. A receiver may stop the player, change its clips or destroy the object from inside
// the call: the player then fires nothing more from that clip this frame (nothing at all, and writes
// no pose, once it or its object is being destroyed).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName, const AnimationEventArgs& args) = 0;

    // Offers the event to the receivers on `target`; logs it once per clip when none took it.
    // Returns whether one did.
    static bool Send(GameObject& target, const AnimationEvent& event, const AnimationClip& clip,
                     Component& player);

protected:
    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver&) = default;
    AnimationEventReceiver& operator=(const AnimationEventReceiver&) = default;
};

}  // namespace Engine
