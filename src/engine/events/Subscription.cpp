#include "engine/events/Subscription.h"

#include <utility>

#include "engine/events/ListenerRegistry.h"

namespace Engine {

Subscription::~Subscription() {
    Reset();
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_id(std::exchange(other.m_id, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Unsubscribing the old listener can release its captures, which may reach back here;
        // by then this already holds its new value.
        Subscription old(std::move(*this));
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Subscription::Reset() noexcept {
    std::weak_ptr<Detail::ListenerRegistry> registry = std::move(m_registry);
    const std::uint64_t id = std::exchange(m_id, 0);
    if (std::shared_ptr<Detail::ListenerRegistry> live = registry.lock()) live->Unsubscribe(id);
}

bool Subscription::Active() const noexcept {
    const std::shared_ptr<Detail::ListenerRegistry> live = m_registry.lock();
    return live && live->IsSubscribed(m_id);
}

}  // namespace Engine
