#include "engine/events/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/events/Event.h"

namespace {

using Engine::Event;
using Engine::Subscription;

TEST(SubscriptionTest, DefaultIsEmpty) {
    Subscription sub;
    EXPECT_FALSE(sub.Active());
    sub.Reset();
    sub.Unsubscribe();
    EXPECT_FALSE(sub.Active());
}

TEST(SubscriptionTest, ResetAndUnsubscribeRemoveTheListenerOnce) {
    Event<> event;
    int calls = 0;
    Subscription kept = event.Subscribe([&calls] { calls += 10; });
    Subscription viaReset = event.Subscribe([&calls] { ++calls; });
    Subscription viaUnsubscribe = event.Subscribe([&calls] { ++calls; });

    viaReset.Reset();
    viaUnsubscribe.Unsubscribe();
    viaReset.Reset();  // a second reset must not take another listener with it

    EXPECT_FALSE(viaReset.Active());
    EXPECT_FALSE(viaUnsubscribe.Active());
    EXPECT_TRUE(kept.Active());
    event.Invoke();
    EXPECT_EQ(calls, 10);
}

TEST(SubscriptionTest, DestroyedBeforeTheEventRemovesTheListener) {
    Event<> event;
    int calls = 0;
    {
        const Subscription scoped = event.Subscribe([&calls] { ++calls; });
    }
    event.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(SubscriptionTest, OutlivingTheEventIsHarmless) {
    Subscription sub;
    {
        Event<int> event;
        sub = event.Subscribe([](int) {});
        EXPECT_TRUE(sub.Active());
    }
    EXPECT_FALSE(sub.Active());
    sub.Reset();
}

TEST(SubscriptionTest, MovingTransfersOwnership) {
    Event<> event;
    int calls = 0;
    Subscription original = event.Subscribe([&calls] { ++calls; });

    Subscription moved(std::move(original));
    EXPECT_FALSE(original.Active());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    original.Reset();                 // must not remove the listener it no longer owns
    EXPECT_TRUE(moved.Active());
    event.Invoke();
    EXPECT_EQ(calls, 1);

    Subscription& alias = moved;
    moved = std::move(alias);
    EXPECT_TRUE(moved.Active());

    int otherCalls = 0;
    Subscription other = event.Subscribe([&otherCalls] { ++otherCalls; });
    other = std::move(moved);  // drops the listener `other` held
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(event.ListenerCount(), 1);
}

TEST(SubscriptionTest, SurvivesBeingMovedAroundByAGrowingVector) {
    Event<> event;
    int calls = 0;
    std::vector<Subscription> subs;
    for (int i = 0; i < 50; ++i) subs.push_back(event.Subscribe([&calls] { ++calls; }));
    event.Invoke();
    EXPECT_EQ(calls, 50);
    subs.erase(subs.begin(), subs.begin() + 20);
    EXPECT_EQ(event.ListenerCount(), 30);
}

// A typical listener: an object whose member subscription dies with it.
class Bubble {
public:
    Bubble(Event<int>& popped, std::vector<int>& log, int id)
        : m_log(log), m_id(id), m_sub(popped.Subscribe([this](int) { m_log.push_back(m_id); })) {}

private:
    std::vector<int>& m_log;
    int m_id;
    Subscription m_sub;
};

TEST(SubscriptionTest, DestroyedListenerObjectIsNeverCalled) {
    Event<int> popped;
    std::vector<int> log;
    std::vector<std::unique_ptr<Bubble>> bubbles;
    for (int id = 0; id < 4; ++id) bubbles.push_back(std::make_unique<Bubble>(popped, log, id));

    bubbles[1].reset();
    popped.Invoke(0);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 3}));

    // An earlier listener destroying the rest mid-invoke; calling any of them would touch freed
    // memory.
    log.clear();
    const Subscription sweeper = popped.Subscribe([&bubbles](int) { bubbles.clear(); });
    bubbles.push_back(std::make_unique<Bubble>(popped, log, 9));
    popped.Invoke(0);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(popped.ListenerCount(), 1);
}

// A class-wide event as the game declares them. Constant initialisation means any other static's
// initialiser can already subscribe to it.
struct TouchSource {
    static constinit inline Event<bool> OnSuccessTouch;
};

// Constructed before the function-local event below, hence destroyed after it at exit: its
// destructor then finds the event gone. A dangling reference there fails the sanitizer run at exit.
constinit Subscription g_outlivesEvent;

Event<bool>& LateEvent() {
    static Event<bool> event;
    return event;
}

TEST(SubscriptionTest, StaticEventsAndSubscriptions) {
    int hits = 0;
    {
        const Subscription sub = TouchSource::OnSuccessTouch.Subscribe([&hits](bool ok) { hits += ok; });
        TouchSource::OnSuccessTouch.Invoke(true);
    }
    TouchSource::OnSuccessTouch.Invoke(true);
    EXPECT_EQ(hits, 1);

    g_outlivesEvent = LateEvent().Subscribe([](bool) {});
    EXPECT_TRUE(g_outlivesEvent.Active());
}

}  // namespace
