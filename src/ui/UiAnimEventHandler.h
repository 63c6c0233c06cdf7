#pragma once

#include <functional>
#include <memory>

#include "ui/AnimTypeEvent.h"

namespace Quillmont::Core::Ui {

// Counts the start and end reports of everything one firing of an AnimTypeEvent started, and runs
// the completion once all of it has ended: at once when nothing started (no listeners, or players
// with nothing for the kind), otherwise when the count first returns to zero after the firing.
class UiAnimEventHandler : public std::enable_shared_from_this<UiAnimEventHandler> {
public:
    using Completion = std::function<void()>;

    // Fires `eventAnim` (nothing when it is null) with `type`; `callback` may be empty. The handler
    // stays alive while any player still holds its counting callback.
    static std::shared_ptr<UiAnimEventHandler> Invoke(const AnimTypeEvent* eventAnim, AnimType type,
                                                      Completion callback);
    static std::shared_ptr<UiAnimEventHandler> Invoke(const AnimTypeEvent& eventAnim, AnimType type,
                                                      Completion callback) {
        return Invoke(&eventAnim, type, std::move(callback));
    }

    int Counter() const { return m_counter; }
    bool IsCompleted() const { return m_completed; }

private:
    void Count(int delta);
    void TryComplete();

    int m_counter = 0;
    Completion m_callback;
    bool m_firing = false;
    bool m_completed = false;
};

}  // namespace Quillmont::Core::Ui
