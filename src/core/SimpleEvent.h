#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace Quillmont::Core {

// Relays an animation event on its object as a code event, so a screen can learn when a clip
// reaches a given frame.
class SimpleEvent final : public Engine::Component {
public:
    Engine::Event<> OnSignal;

    // Called by the animation event.
    void AnimationEvent() { OnSignal.Invoke(); }
};

}  // namespace Quillmont::Core
