#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

namespace Detail {
class ListenerRegistry;
}

template <class... Args>
class Event;

// Owns one listener's place in an event: the listener is removed when this dies, is reset or is
// moved over. It only holds a weak reference, so it may outlive its event (static events are torn
// down in whatever order the program exits in).
class Subscription {
public:
    constexpr Subscription() noexcept = default;
    ~Subscription();

    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the listener now; afterwards this is empty. Safe inside the listener itself.
    void Reset() noexcept;
    void Unsubscribe() noexcept { Reset(); }

    // False once reset, moved from, cleared from the event, or the event is gone.
    bool Active() const noexcept;

private:
    template <class... Args>
    friend class Event;

    Subscription(std::weak_ptr<Detail::ListenerRegistry> registry, std::uint64_t id) noexcept
        : m_registry(std::move(registry)), m_id(id) {}

    std::weak_ptr<Detail::ListenerRegistry> m_registry;
    std::uint64_t m_id = 0;
};

}  // namespace Engine
