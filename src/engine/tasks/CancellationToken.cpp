/*
 * Adds callbacks to the state shared with the source, whose Cancel takes them out by ascending id.
 */
#include "engine/tasks/CancellationToken.h"

#include <utility>

#include "engine/tasks/OperationCanceled.h"

namespace Engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state || !callback) return {};
    // Cancel does its work only once, so a late callback runs here and its exception reaches the
    // caller.
    if (m_state->canceled) {
        callback();
        return {};
    }
    const std::uint64_t id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return CancellationRegistration(m_state, id);
}

}  // namespace Engine
