#include "ui/AnimTypeEvent.h"

#include <utility>

#include "engine/core/Handle.h"
#include "ui/UiBaseAnimUtil.h"

namespace Quillmont::Core::Ui {

void AnimTypeEvent::AddListener(Listener listener) {
    if (listener) m_listeners.push_back(std::move(listener));
}

void AnimTypeEvent::AddListener(UiBaseAnimUtil& player) {
    AddListener(
        [handle = Engine::Handle<UiBaseAnimUtil>(player)](AnimType type, PlayStateCallback playState) {
            if (UiBaseAnimUtil* p = handle.Get()) p->PlayByType(type, std::move(playState));
        });
}

void AnimTypeEvent::Invoke(AnimType type, const PlayStateCallback& playState) const {
    // A copy, so a listener that rewires the event does not pull the list from under the loop.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) listener(type, playState);
}

}  // namespace Quillmont::Core::Ui
