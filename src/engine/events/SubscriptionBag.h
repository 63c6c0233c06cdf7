#pragma once

#include <vector>

#include "engine/events/Subscription.h"

namespace Engine {

// All of one owner's subscriptions in a single member: clearing it (on disable) or destroying it
// unsubscribes every one of them.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    ~SubscriptionBag() { Clear(); }

    SubscriptionBag(SubscriptionBag&&) noexcept = default;
    SubscriptionBag& operator=(SubscriptionBag&& other) noexcept;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;

    // Inactive subscriptions are dropped rather than held.
    void Add(Subscription&& subscription);
    void Clear() noexcept;

    // Handles held, including any whose event has since gone.
    int Count() const noexcept { return static_cast<int>(m_subscriptions.size()); }
    bool Empty() const noexcept { return m_subscriptions.empty(); }

private:
    std::vector<Subscription> m_subscriptions;
};

}  // namespace Engine
