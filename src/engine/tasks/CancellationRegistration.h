#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

namespace Detail {
struct CancellationState;
}

// Owns one callback's place on a CancellationToken: the callback is removed when this dies, is
// reset or is moved over. Holds the token's state weakly, so it may outlive every token.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    ~CancellationRegistration() { Reset(); }

    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    // Unregisters now; afterwards this is empty. Safe inside the callback itself.
    void Reset() noexcept;
    // True while the callback is registered and has not run.
    bool Active() const noexcept;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id) noexcept
        : m_state(std::move(state)), m_id(id) {}

    std::weak_ptr<Detail::CancellationState> m_state;
    std::uint64_t m_id = 0;
};

}  // namespace Engine
