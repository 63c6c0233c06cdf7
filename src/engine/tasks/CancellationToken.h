#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/tasks/CancellationRegistration.h"

namespace Engine {

namespace Detail {
// Shared by a source and its tokens. Callbacks are keyed by registration order.
struct CancellationState {
    bool canceled = false;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;
};
}  // namespace Detail

// A read-only view of a CancellationTokenSource, passed to the work that should stop. Copyable and
// cheap; a default-constructed token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const { return m_state && m_state->canceled; }
    // False for the default token, which nothing can cancel.
    bool CanBeCanceled() const { return m_state != nullptr; }
    // Throws OperationCanceled once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // The callback runs once, on Cancel (at once if already cancelled, never for the default
    // token). Destroying the registration before then unregisters it.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state)
        : m_state(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> m_state;
};

}  // namespace Engine
