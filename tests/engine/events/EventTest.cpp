/*
 * Pins down how Event calls, adds and drops listeners, above all when the list changes while it is
 * being walked. Subscribe returns a Subscription that owns the listener's place, so the tests keep
 * these handles alive for as long as a listener should be called. Listeners log into local
 * vectors, and comparing the log with an expected sequence shows both who ran and in what order.
 * Captured shared pointers watched through weak pointers show when a listener's function is really
 * destroyed, which can be later than its removal.
 */
#include "engine/events/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Engine::Event;
using Engine::Subscription;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(EventTest, RunsListenersInSubscriptionOrderWithTheSameArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    // The handles must be stored: a Subscription that is destroyed takes its listener off the
    // event, and nothing would be called.
    std::vector<Subscription> subs;
    for (const char* who : {"first", "second", "third"}) {
        subs.push_back(event.Subscribe([&calls, who](int n, const std::string& text) {
            calls.push_back(std::string(who) + ":" + std::to_string(n) + text);
        }));
    }

    event.Invoke(7, "x");

    EXPECT_THAT(calls, ElementsAre("first:7x", "second:7x", "third:7x"));
    EXPECT_EQ(event.ListenerCount(), 3);
}

// Covers three ways to have no listeners: none were ever added, the only one was removed, or they
// were moved away to another event.
TEST(EventTest, EventsWithoutListenersDoNothing) {
    Event<int> neverSubscribed;
    Event<int> emptied;
    emptied.Subscribe([](int) { FAIL(); }).Reset();
    Event<int> source;
    Subscription moved = source.Subscribe([](int) {});
    Event<int> movedTo = std::move(source);

    // The loop goes through const pointers, so invoking and counting must stay const operations. A
    // moved-from event is expected to act as an empty one.
    for (const Event<int>* event : {&neverSubscribed, &emptied, &source}) {
        event->Invoke(1);
        EXPECT_EQ(event->InvokeNamed("any", 1), 0);
        // The predicate accepts every name, so a result of 0 can only come from having nobody to
        // ask.
        EXPECT_EQ(event->InvokeWhere([](std::string_view) { return true; }, 1), 0);
        EXPECT_EQ(event->ListenerCount(), 0);
    }
}

TEST(EventTest, EmptyFunctionIsNotRegistered) {
    Event<> event;
    const Subscription sub = event.Subscribe(std::function<void()>());
    EXPECT_FALSE(sub.Active());
    EXPECT_EQ(event.ListenerCount(), 0);
    event.Invoke();  // would throw bad_function_call if it had been kept
}

// Registers two listeners under one name with others between them, so that selection and order can
// be told apart. The members are destroyed in reverse order: the subscriptions go first, while the
// event and the log their listeners use still exist.
class NamedEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_subs.push_back(m_event.Subscribe("pop", [this] { m_calls.push_back("pop#1"); }));
        m_subs.push_back(m_event.Subscribe("undo", [this] { m_calls.push_back("undo"); }));
        m_subs.push_back(m_event.Subscribe([this] { m_calls.push_back("unnamed"); }));
        m_subs.push_back(m_event.Subscribe("pop", [this] { m_calls.push_back("pop#2"); }));
    }

    Event<> m_event;
    std::vector<std::string> m_calls;
    std::vector<Subscription> m_subs;
};

TEST_F(NamedEventTest, InvokeNamedRunsOnlyExactMatchesInOrder) {
    // A shorter and a longer name than "pop" are both tried, so matching by prefix in either
    // direction would fail.
    const struct {
        std::string_view name;
        std::vector<std::string> expected;
    } cases[] = {
        {"pop", {"pop#1", "pop#2"}},
        {"undo", {"undo"}},
        {"po", {}},
        {"popx", {}},
        {"missing", {}},
        {"", {}},  // unnamed listeners carry no name to match
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        // The return value is the number of listeners called, not of those looked at.
        EXPECT_EQ(m_event.InvokeNamed(c.name), static_cast<int>(c.expected.size()));
        EXPECT_THAT(m_calls, ElementsAreArray(c.expected));
    }
}

TEST_F(NamedEventTest, InvokeWhereSeesEmptyNameForUnnamedListeners) {
    std::vector<std::string> seen;
    // The predicate is asked once per listener, in subscription order, so "pop" shows up twice in
    // the list although neither of its listeners is run.
    const int called = m_event.InvokeWhere([&seen](std::string_view name) {
        seen.emplace_back(name);
        return name.empty() || name == "undo";
    });
    EXPECT_EQ(called, 2);
    EXPECT_THAT(seen, ElementsAre("pop", "undo", "", "pop"));
    EXPECT_THAT(m_calls, ElementsAre("undo", "unnamed"));
}

TEST_F(NamedEventTest, RemovedNamedListenerIsNotPicked) {
    // Index 0 is the first "pop" from SetUp. The second one shares the name but has its own
    // subscription, so it stays.
    m_subs[0].Reset();
    EXPECT_EQ(m_event.InvokeNamed("pop"), 1);
    EXPECT_THAT(m_calls, ElementsAre("pop#2"));
}

TEST(EventTest, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription added;
    const Subscription a = event.Subscribe([&] {
        calls.push_back("a");
        // The check keeps the listener from subscribing again in the second round. Without it,
        // assigning a new handle would drop the old listener before its turn, and "added" would be
        // missing from the second log.
        if (!added.Active()) added = event.Subscribe([&] { calls.push_back("added"); });
    });
    const Subscription b = event.Subscribe([&] { calls.push_back("b"); });

    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b"));

    calls.clear();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "added"));
}

TEST(EventTest, ListenerRemovedDuringInvokeIsSkippedIfNotYetCalled) {
    // The expected rounds depend on where the target stands relative to the remover. When 0
    // removes 2, the target has not run yet and is missing from round one already; when 2 removes
    // 0, the target has run and is missing only from round two.
    const struct {
        const char* what;
        int remover;
        int target;
        std::vector<int> firstRound;
        std::vector<int> secondRound;
    } cases[] = {
        {"self", 1, 1, {0, 1, 2}, {0, 2}},
        {"later listener", 0, 2, {0, 1}, {0, 1}},
        {"earlier listener", 2, 0, {0, 1, 2}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Event<> event;
        std::vector<int> calls;
        std::array<Subscription, 3> subs;
        bool removed = false;
        for (int i = 0; i < 3; ++i) {
            // A heap-held capture read after the removal: if the running listener's function were
            // destroyed under it, the sanitizer build reports it.
            auto index = std::make_shared<int>(i);
            subs[i] = event.Subscribe([&, index] {
                // Only the first round removes anything. The index is logged after the removal, so
                // a listener that removes itself still appears in that round.
                if (*index == c.remover && !removed) {
                    removed = true;
                    subs[c.target].Reset();
                }
                calls.push_back(*index);
            });
        }

        event.Invoke();
        EXPECT_THAT(calls, ElementsAreArray(c.firstRound));
        // The count falls at once, without waiting for a later invoke to tidy up.
        EXPECT_EQ(event.ListenerCount(), 2);
        EXPECT_FALSE(subs[c.target].Active());

        calls.clear();
        event.Invoke();
        EXPECT_THAT(calls, ElementsAreArray(c.secondRound));
    }
}

TEST(EventTest, ClearDuringInvokeStopsTheRemainingListeners) {
    Event<> event;
    std::vector<std::string> calls;
    const Subscription a = event.Subscribe([&] {
        calls.push_back("a");
        // Clear makes the handles inactive from the event's side, which is why even the const
        // subscriptions below report false afterwards.
        event.Clear();
    });
    const Subscription b = event.Subscribe([&] { calls.push_back("b"); });

    event.Invoke();

    EXPECT_THAT(calls, ElementsAre("a"));
    EXPECT_EQ(event.ListenerCount(), 0);
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(b.Active());

    // A cleared event can be used again. The log is not emptied in between, so the "a" from the
    // first invoke is still at its front.
    const Subscription c = event.Subscribe([&] { calls.push_back("c"); });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "c"));
}

TEST(EventTest, ReentrantInvokeRunsEveryListenerAtEachDepth) {
    Event<int> event;
    std::vector<std::string> calls;
    const Subscription a = event.Subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Each nested call walks the whole list before the outer one goes on. Depth 2 does not
        // nest further, so b2 comes first, then b1 and b0 as the calls return.
        if (depth < 2) event.Invoke(depth + 1);
    });
    const Subscription b = event.Subscribe([&](int depth) { calls.push_back("b" + std::to_string(depth)); });

    event.Invoke(0);

    EXPECT_THAT(calls, ElementsAre("a0", "a1", "a2", "b2", "b1", "b0"));
}

// Changes made in a nested invoke must not disturb the outer one still walking the list: in
// particular the nested one must not compact entries out from under it.
TEST(EventTest, ChangesInANestedInvokeAreSeenByTheOuterInvoke) {
    Event<int> event;
    std::vector<std::string> calls;
    auto record = [&calls](const char* who, int depth) { calls.push_back(who + std::to_string(depth)); };
    bool nested = false;
    // Declared ahead of the listeners because b captures both by reference and changes them while
    // it runs.
    Subscription c;
    Subscription d;
    const Subscription a = event.Subscribe([&](int depth) {
        record("a", depth);
        // Lets a single nested invoke happen, in the middle of the outer one's first listener.
        if (!nested) {
            nested = true;
            event.Invoke(1);
        }
    });
    const Subscription b = event.Subscribe([&](int depth) {
        record("b", depth);
        if (depth == 1) {
            // At this point the nested invoke is at b and the outer one is still at a, so c lies
            // ahead of both and must be skipped by both.
            c.Reset();
            d = event.Subscribe([&](int n) { record("d", n); });
        }
    });
    c = event.Subscribe([&](int depth) { record("c", depth); });
    const Subscription e = event.Subscribe([&](int depth) { record("e", depth); });

    event.Invoke(0);
    // The new listener d is missing at both depths, although the outer invoke reaches the end of
    // the list well after d was added.
    EXPECT_THAT(calls, ElementsAre("a0", "a1", "b1", "e1", "b0", "e0"));

    calls.clear();
    event.Invoke(0);
    // Now d runs, behind e because it subscribed last. With c gone and d added, the count is back
    // at four.
    EXPECT_THAT(calls, ElementsAre("a0", "b0", "e0", "d0"));
    EXPECT_EQ(event.ListenerCount(), 4);
}

TEST(EventTest, ThrowingListenerPropagatesAndLeavesTheEventUsable) {
    Event<bool> event;
    std::vector<std::string> calls;
    // Stands for whatever a listener holds on to. The weak pointer can tell whether the capture
    // still exists without keeping it alive.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> tokenWatch = token;
    Subscription c;
    const Subscription a = event.Subscribe([&](bool) { calls.push_back("a"); });
    const Subscription thrower = event.Subscribe([&](bool fail) {
        calls.push_back("thrower");
        if (!fail) return;
        c.Reset();  // leaves a removal pending when the exception unwinds
        throw std::runtime_error("listener failed");
    });
    c = event.Subscribe([&, token](bool) { calls.push_back("c"); });
    // From here the copy captured by c is the only owner, so the token expires exactly when that
    // listener's function is destroyed.
    token.reset();

    EXPECT_THROW(event.Invoke(true), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("a", "thrower"));
    // The unwinding invoke still finished its bookkeeping: the removed listener is gone for good.
    EXPECT_TRUE(tokenWatch.expired());
    EXPECT_EQ(event.ListenerCount(), 2);

    calls.clear();
    // The thrower is still subscribed and runs normally this time. A walk left half open by the
    // exception would show up here.
    event.Invoke(false);
    EXPECT_THAT(calls, ElementsAre("a", "thrower"));
}

TEST(EventTest, ExceptionFromANestedInvokeUnwindsBothLevels) {
    Event<int> event;
    Subscription later;
    // The outer call at depth 0 starts a second invoke, which removes `later` and throws. The
    // exception then passes through both invokes, and each has to close its own level on the way
    // out.
    const Subscription nester = event.Subscribe([&](int depth) {
        if (depth == 0) event.Invoke(1);
        if (depth == 1) {
            later.Reset();
            throw std::runtime_error("deep");
        }
    });
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> tokenWatch = token;
    later = event.Subscribe([token](int) {});
    token.reset();

    EXPECT_THROW(event.Invoke(0), std::runtime_error);

    // Only an invoke depth back at zero releases removed listeners.
    EXPECT_TRUE(tokenWatch.expired());
    EXPECT_EQ(event.ListenerCount(), 1);
}

TEST(EventTest, DestroyingTheEventDuringInvokeStopsIt) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    const Subscription a = event->Subscribe([&] {
        calls.push_back("a");
        // Destroys the event from inside a function that the event itself holds, so both the
        // running function and the state of the walk have to outlast the event object.
        event.reset();
    });
    const Subscription b = event->Subscribe([&] { calls.push_back("b"); });

    event->Invoke();

    EXPECT_THAT(calls, ElementsAre("a"));
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(b.Active());
}

// A listener's captures can own subscriptions to the same event (a lambda holding its component
// alive, the component holding its subscriptions). Releasing such a capture re-enters the event
// while it is removing a listener.
TEST(EventTest, ReleasingACaptureThatUnsubscribesAnotherListenerIsSafe) {
    // Turns the release of a capture into an unsubscribe. Copying is disabled so that one guard
    // means one reset, and the pointed-to handle must outlive the guard.
    class ResetOnDestroy {
    public:
        explicit ResetOnDestroy(Subscription* other) : m_other(other) {}
        ~ResetOnDestroy() { m_other->Reset(); }
        ResetOnDestroy(const ResetOnDestroy&) = delete;
        ResetOnDestroy& operator=(const ResetOnDestroy&) = delete;

    private:
        Subscription* m_other;
    };
    using Remove = std::function<void(std::optional<Event<>>&, Subscription&, Subscription&)>;
    // Each entry is a different route to removing both listeners. They share one signature so that
    // a single loop can drive them, and a route ignores what it does not need.
    const struct {
        const char* how;
        Remove remove;
    } cases[] = {
        {"reset",
         [](std::optional<Event<>>&, Subscription& first, Subscription& second) {
             first.Reset();
             second.Reset();
         }},
        {"reset during invoke",
         [](std::optional<Event<>>& event, Subscription& first, Subscription& second) {
             // This handle lives only inside the route, so the helper listener is gone again on
             // return and does not disturb the count checked later.
             const Subscription remover = event->Subscribe([&] {
                 first.Reset();
                 second.Reset();
             });
             event->Invoke();
         }},
        {"clear", [](std::optional<Event<>>& event, Subscription&, Subscription&) { event->Clear(); }},
        {"clear during invoke",
         [](std::optional<Event<>>& event, Subscription&, Subscription&) {
             const Subscription clearer = event->Subscribe([&event] { event->Clear(); });
             event->Invoke();
         }},
        {"destroy event", [](std::optional<Event<>>& event, Subscription&, Subscription&) { event.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The optional lets one route end the event's life in place while the handles around it
        // live on.
        std::optional<Event<>> event(std::in_place);
        // Declared before `first` and `second`, so it is still a valid object whenever their
        // captures are released.
        Subscription before = event->Subscribe([] {});
        Subscription first;
        Subscription second;
        {
            // Dies with the last of the two listeners holding it, and takes `before` with it.
            auto guard = std::make_shared<ResetOnDestroy>(&before);
            // Both listeners share the guard, and the local copy ends with the scope. Removing one
            // leaves it alive; removing the other destroys it, which resets `before` in the middle
            // of that removal.
            first = event->Subscribe([guard] {});
            second = event->Subscribe([guard] {});
        }
        const Subscription survivor = event->Subscribe([] {});

        c.remove(event, first, second);

        EXPECT_FALSE(before.Active());
        EXPECT_FALSE(first.Active());
        EXPECT_FALSE(second.Active());
        if (event) {
            // The survivor stays after the two reset routes and is gone after the two clear
            // routes, so its own state tells which count is right.
            EXPECT_EQ(event->ListenerCount(), survivor.Active() ? 1 : 0);
            int calls = 0;
            // Shows that the re-entered removal left the list in working order: a new listener is
            // called, and exactly once.
            const Subscription fresh = event->Subscribe([&calls] { ++calls; });
            event->Invoke();
            EXPECT_EQ(calls, 1);
        }
    }
}

TEST(EventTest, ListenerCapturesAreReleasedWhenItGoes) {
    Event<> event;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    bool aliveDuringOwnInvoke = false;
    Subscription sub;
    sub = event.Subscribe([&, token] {
        // The listener drops its own subscription and then goes on using its captures, so the
        // function must be kept until it returns. Once the invoke is over, nothing may hold the
        // token any longer.
        sub.Reset();
        aliveDuringOwnInvoke = !watch.expired();
    });
    token.reset();

    event.Invoke();

    EXPECT_TRUE(aliveDuringOwnInvoke);
    EXPECT_TRUE(watch.expired());
}

TEST(EventTest, MovedEventKeepsItsListeners) {
    Event<int> source;
    int total = 0;
    Subscription sub = source.Subscribe([&total](int n) { total += n; });

    // The handle was made by `source` but has to follow the listener into the new event, so it
    // stays active and still controls it.
    Event<int> moved = std::move(source);
    moved.Invoke(2);
    // Would raise the total to 102 if the moved-from event had kept the listener.
    source.Invoke(100);
    EXPECT_EQ(total, 2);
    EXPECT_TRUE(sub.Active());
    EXPECT_EQ(source.ListenerCount(), 0);

    Event<int> replaced;
    Subscription replacedSub = replaced.Subscribe([&total](int) { total = -1; });
    // Assigning drops the target's own listeners before it works with the new ones. Only the moved
    // one runs next, taking the total from 2 to 5.
    replaced = std::move(moved);
    EXPECT_FALSE(replacedSub.Active());
    replaced.Invoke(3);
    EXPECT_EQ(total, 5);

    // After two moves the handle must still find its listener, now in `replaced`.
    sub.Reset();
    EXPECT_EQ(replaced.ListenerCount(), 0);
}

// Subscribing and unsubscribing in a long random sequence must keep the order, the count and
// every subscription's activity in step with a plain list.
TEST(EventTest, ChurnMatchesASimpleModel) {
    Event<> event;
    std::map<int, Subscription> subs;  // by subscription order, which is also the call order
    std::vector<int> calls;
    // A fixed seed gives the same sequence in every run, so a failing step can be reproduced.
    std::mt19937 rng(1234);
    int next = 0;
    for (int step = 0; step < 2000; ++step) {
        // An empty list always adds, which also keeps the modulo below from dividing by zero.
        // Otherwise removal is slightly more likely, so the list keeps shrinking back towards
        // empty.
        const bool add = subs.empty() || rng() % 100 < 45;
        if (add) {
            const int id = next++;
            subs.emplace(id, event.Subscribe([&calls, id] { calls.push_back(id); }));
        } else {
            auto it = subs.begin();
            std::advance(it, rng() % subs.size());
            it->second.Reset();
            subs.erase(it);
        }
        // The call order is compared every 50 steps and whenever fewer than three listeners are
        // left; the count is compared at every step.
        if (step % 50 == 0 || subs.size() < 3) {
            calls.clear();
            event.Invoke();
            std::vector<int> expected;
            for (const auto& [id, sub] : subs) {
                expected.push_back(id);
                ASSERT_TRUE(sub.Active()) << "step " << step << " id " << id;
            }
            ASSERT_THAT(calls, ElementsAreArray(expected)) << "step " << step;
        }
        ASSERT_EQ(event.ListenerCount(), static_cast<int>(subs.size())) << "step " << step;
    }
}

}  // namespace
