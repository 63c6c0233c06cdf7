#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace Engine {

// The side that cancels. Hand out Token() to the work and call Cancel() to stop it. Destroying the
// source without cancelling leaves its tokens un-cancelled for good. Move-only; a moved-from
// source gives default tokens and ignores Cancel.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(m_state); }
    bool IsCancellationRequested() const { return m_state && m_state->canceled; }

    // Marks the tokens cancelled, then runs the registered callbacks in registration order. Later
    // calls do nothing. A callback's exception does not stop the others; the first is rethrown.
    void Cancel();

private:
    std::shared_ptr<Detail::CancellationState> m_state;
};

}  // namespace Engine
