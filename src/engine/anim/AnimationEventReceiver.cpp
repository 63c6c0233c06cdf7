/*
 * Delivers one clip event to the enabled receivers on an object, offering it to every one even
 * after another has taken it, and reports an event that none took.
 */
#include "engine/anim/AnimationEventReceiver.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Engine {

bool AnimationEventReceiver::Send(GameObject& target, const AnimationEvent& event, const AnimationClip& clip,
                                  Component& player) {
    // Taken up front: a receiver may add or remove components while it runs.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target.Components()) {
        if (c->Enabled() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    // Copied now because a receiver may destroy the target before the warning needs its name.
    const std::string objectName = target.Name();
    const AnimationEventArgs args{event, clip, Handle<Component>(player)};
    bool handled = false;
    for (const auto& handle : receivers) {
        Component* c = handle.Get();
        // An earlier receiver may have destroyed or disabled this one since the list was built.
        if (!c || !c->Enabled()) continue;
        if (dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(event.functionName, args))
            handled = true;
    }
    if (!handled && clip.FirstReport("event:" + event.functionName)) {
        Log::Warning("Animation clip \"" + clip.Name() + "\" on \"" + objectName +
                     "\": no receiver took event \"" + event.functionName + "\"");
    }
    return handled;
}

}  // namespace Engine
