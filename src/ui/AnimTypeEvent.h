#pragma once

#include <functional>
#include <vector>

#include "ui/AnimType.h"

namespace Quillmont::Core::Ui {

class UiBaseAnimUtil;

// The event a UI element fires to announce what it is doing; its listeners are the animation
// players a layout attached, each playing what it has for the kind and reporting start and end to
// the play-state callback. Listeners live as long as the event (the element that owns it).
class AnimTypeEvent {
public:
    using Listener = std::function<void(AnimType, PlayStateCallback)>;

    void AddListener(Listener listener);
    // The usual wiring: the player's PlayByType. A player destroyed since is skipped.
    void AddListener(UiBaseAnimUtil& player);
    void RemoveAllListeners() { m_listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // In the order added. Listeners added during the call wait for the next one.
    void Invoke(AnimType type, const PlayStateCallback& playState) const;

private:
    std::vector<Listener> m_listeners;
};

}  // namespace Quillmont::Core::Ui
