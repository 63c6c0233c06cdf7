#include "ui/UiAnimEventHandler.h"

#include <utility>

namespace Quillmont::Core::Ui {

std::shared_ptr<UiAnimEventHandler> UiAnimEventHandler::Invoke(const AnimTypeEvent* eventAnim, AnimType type,
                                                               Completion callback) {
    auto handler = std::make_shared<UiAnimEventHandler>();
    handler->m_callback = std::move(callback);
    if (eventAnim) {
        handler->m_firing = true;
        eventAnim->Invoke(type, [handler](int delta) { handler->Count(delta); });
        handler->m_firing = false;
    }
    handler->TryComplete();
    return handler;
}

void UiAnimEventHandler::Count(int delta) {
    m_counter += delta;
    // A player that ends within the firing must not complete the event before the others started.
    if (!m_firing) TryComplete();
}

void UiAnimEventHandler::TryComplete() {
    if (m_completed || m_counter != 0) return;
    m_completed = true;
    // Moved out first: the callback may drop the last reference to this handler.
    Completion callback = std::move(m_callback);
    if (callback) callback();
}

}  // namespace Quillmont::Core::Ui
