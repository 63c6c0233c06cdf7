/*
 * Ties a callback's owner to the token state through a weak pointer and an id; Reset and Active
 * lock the state first, and an expired one leaves nothing to remove.
 */
#include "engine/tasks/CancellationRegistration.h"

#include <utility>

#include "engine/tasks/CancellationToken.h"

namespace Engine {

// Leaves other with id 0, which no callback has because ids start at 1.
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Must precede the overwrite, or the old callback would stay registered with its id lost.
        Reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void CancellationRegistration::Reset() noexcept {
    if (auto state = m_state.lock()) state->callbacks.erase(m_id);
    m_state.reset();
    m_id = 0;
}

bool CancellationRegistration::Active() const noexcept {
    auto state = m_state.lock();
    return state && state->callbacks.count(m_id) > 0;
}

}  // namespace Engine
