#pragma once

#include <cstdint>

namespace Engine::Detail {

// What a Subscription needs from the event that issued it, whatever the event's argument types.
class ListenerRegistry {
public:
    virtual ~ListenerRegistry() = default;

    virtual void Unsubscribe(std::uint64_t id) noexcept = 0;
    virtual bool IsSubscribed(std::uint64_t id) const noexcept = 0;
};

}  // namespace Engine::Detail
