/*
 * Checks that a SubscriptionBag ties a group of subscriptions to its owner: clearing, destroying
 * or overwriting the bag unsubscribes what it held. Counter plays the owner, filling its bag when
 * enabled and emptying it when disabled, while listener counts on the events confirm that nothing
 * stays behind.
 */
#include "engine/events/SubscriptionBag.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "engine/events/Event.h"

namespace {

using Engine::Event;
using Engine::Subscription;
using Engine::SubscriptionBag;

// A component that listens while enabled.
class Counter {
public:
    Counter(Event<>& a, Event<int>& b) : m_a(a), m_b(b) {}

    void Enable() {
        // Both listeners capture `this`, so they must be gone before the counter is.
        m_subs.Add(m_a.Subscribe([this] { ++m_hits; }));
        m_subs.Add(m_b.Subscribe([this](int n) { m_hits += n; }));
    }
    void Disable() { m_subs.Clear(); }

    int Hits() const { return m_hits; }
    const SubscriptionBag& Subs() const { return m_subs; }

private:
    Event<>& m_a;
    Event<int>& m_b;
    int m_hits = 0;
    // Declared last and so destroyed first, while the counter its listeners write to still exists.
    SubscriptionBag m_subs;
};

TEST(SubscriptionBagTest, ClearUnsubscribesEverythingAndTheBagCanBeRefilled) {
    Event<> a;
    Event<int> b;
    Counter counter(a, b);

    counter.Enable();
    a.Invoke();
    b.Invoke(10);
    EXPECT_EQ(counter.Hits(), 11);
    EXPECT_EQ(counter.Subs().Count(), 2);

    counter.Disable();
    a.Invoke();
    b.Invoke(10);
    EXPECT_EQ(counter.Hits(), 11);
    EXPECT_TRUE(counter.Subs().Empty());
    EXPECT_EQ(a.ListenerCount() + b.ListenerCount(), 0);

    counter.Enable();
    a.Invoke();
    EXPECT_EQ(counter.Hits(), 12);
}

TEST(SubscriptionBagTest, DestroyedOwnerIsNeverCalled) {
    Event<> a;
    Event<int> b;
    {
        Counter counter(a, b);
        counter.Enable();
    }
    a.Invoke();  // the counter is gone; the sanitizer build catches a call into it
    b.Invoke(1);
    EXPECT_EQ(a.ListenerCount() + b.ListenerCount(), 0);
}

TEST(SubscriptionBagTest, OwnerDisablingItselfFromAHandlerStopsItsOtherListeners) {
    Event<> event;
    SubscriptionBag bag;
    int later = 0;
    // Clears the bag that holds this very listener's subscription while it runs. The second
    // listener has not had its turn yet and must be skipped.
    bag.Add(event.Subscribe([&bag] { bag.Clear(); }));
    bag.Add(event.Subscribe([&later] { ++later; }));

    event.Invoke();

    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(SubscriptionBagTest, DoesNotHoldOnToInactiveSubscriptions) {
    SubscriptionBag bag;
    bag.Add(Subscription());
    EXPECT_EQ(bag.Count(), 0);

    std::optional<Event<>> shortLived(std::in_place);
    for (int i = 0; i < 8; ++i) bag.Add(shortLived->Subscribe([] {}));
    // Leaves eight dead subscriptions in the bag. The count of exactly 100 after the next adds
    // shows that they were dropped along the way.
    shortLived.reset();

    Event<> event;
    for (int i = 0; i < 100; ++i) bag.Add(event.Subscribe([] {}));
    EXPECT_EQ(bag.Count(), 100);
    EXPECT_EQ(event.ListenerCount(), 100);
}

TEST(SubscriptionBagTest, MoveAssignmentDropsTheTargetsSubscriptions) {
    Event<> event;
    int calls = 0;
    SubscriptionBag kept;
    kept.Add(event.Subscribe([&calls] { ++calls; }));
    SubscriptionBag replaced;
    replaced.Add(event.Subscribe([&calls] { calls += 100; }));

    // Had the old listener stayed, the invoke would bring the total to 101 instead of 1.
    replaced = std::move(kept);
    event.Invoke();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replaced.Count(), 1);
}

}  // namespace
