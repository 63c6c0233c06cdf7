/*
 * Cancels by setting the shared flag, then emptying the callback map from the lowest id up.
 */
#include "engine/tasks/CancellationTokenSource.h"

#include <exception>
#include <utility>

namespace Engine {

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<Detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    if (!m_state || m_state->canceled) return;
    // A callback may destroy this source or unregister callbacks that have not run yet.
    std::shared_ptr<Detail::CancellationState> state = m_state;
    // Set before the callbacks run, so a nested Cancel returns at once and a nested Register calls
    // its callback directly.
    state->canceled = true;
    std::exception_ptr first;
    while (!state->callbacks.empty()) {
        // Fetched anew each round and erased before the call, because a callback may erase other
        // entries.
        auto it = state->callbacks.begin();
        std::function<void()> callback = std::move(it->second);
        state->callbacks.erase(it);
        try {
            callback();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Engine
