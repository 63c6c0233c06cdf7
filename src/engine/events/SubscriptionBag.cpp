#include "engine/events/SubscriptionBag.h"

#include <utility>

namespace Engine {

SubscriptionBag& SubscriptionBag::operator=(SubscriptionBag&& other) noexcept {
    if (this != &other) {
        Clear();
        m_subscriptions = std::move(other.m_subscriptions);
        other.m_subscriptions.clear();
    }
    return *this;
}

void SubscriptionBag::Add(Subscription&& subscription) {
    if (!subscription.Active()) return;
    // An owner that keeps adding without clearing would otherwise pile up handles to events that
    // have gone; pruning only when the vector would grow keeps Add amortised O(1).
    if (m_subscriptions.size() == m_subscriptions.capacity()) {
        std::erase_if(m_subscriptions, [](const Subscription& s) { return !s.Active(); });
    }
    m_subscriptions.push_back(std::move(subscription));
}

void SubscriptionBag::Clear() noexcept {
    // Unsubscribing can release listener captures that reach back into this bag; it is already
    // empty by the time they run.
    std::vector<Subscription> doomed;
    doomed.swap(m_subscriptions);
}

}  // namespace Engine
