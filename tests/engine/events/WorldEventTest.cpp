/*
 * Exercises static events and values whose contents belong to the runtime alive at the time, not
 * to the static object. The tests share the statics in Counter, so they rely on each runtime
 * taking its listeners and values with it when it goes.
 */
#include "engine/events/WorldEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"

namespace {

struct Counter {
    static inline Engine::WorldEvent<int> OnCount;
    static inline Engine::WorldLocal<std::vector<int>> seen;
};

TEST(WorldEventTest, EachRuntimeHasItsOwnListenersAndANewOneStartsClean) {
    std::vector<std::string> heard;
    {
        Engine::Runtime first;
        // Left subscribed on purpose: the subscription outlives the runtime, the listener does not.
        static Engine::Subscription leftBehind;
        // The listener refers to the local list, which the static subscription outlives, so it
        // must be gone with the runtime.
        leftBehind =
            Counter::OnCount.Subscribe([&heard](int n) { heard.push_back("first " + std::to_string(n)); });
        Counter::seen.Get().push_back(1);
        Counter::OnCount.Invoke(1);
        EXPECT_EQ(Counter::OnCount.ListenerCount(), 1);
    }
    EXPECT_EQ(Counter::seen.Find(), nullptr);  // no runtime, no value
    {
        Engine::Runtime second;
        EXPECT_EQ(Counter::OnCount.ListenerCount(), 0);
        // Find looks without creating, so it has to come before Get, which makes the empty value.
        EXPECT_EQ(Counter::seen.Find(), nullptr);
        EXPECT_TRUE(Counter::seen.Get().empty());
        Counter::OnCount.Invoke(2);
        const Engine::Subscription sub = Counter::OnCount.Subscribe(
            "named", [&heard](int n) { heard.push_back("second " + std::to_string(n)); });
        // The result is the number of listeners called: one bears this name, none bears the next.
        EXPECT_EQ(Counter::OnCount.InvokeNamed("named", 3), 1);
        EXPECT_EQ(Counter::OnCount.InvokeNamed("other", 4), 0);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 3"}));
}

TEST(WorldEventTest, RaisingWhereNobodyListenedMakesNothing) {
    Engine::Runtime rt;
    Counter::OnCount.Invoke(5);
    // The filter accepts every name, so 0 means nobody is listening, not that nobody matched.
    EXPECT_EQ(Counter::OnCount.InvokeWhere([](std::string_view) { return true; }, 5), 0);
    Counter::OnCount.Clear();
    EXPECT_EQ(Counter::OnCount.ListenerCount(), 0);
    EXPECT_EQ(rt.FindModule<Engine::Detail::WorldLocalTable>(), nullptr);
}

TEST(WorldEventTest, ANestedRuntimeSeesItsOwnValuesAndTheOuterOneKeepsItsOwn) {
    Engine::Runtime outer;
    Counter::seen.Get() = {1};
    {
        Engine::Runtime inner;
        EXPECT_TRUE(Counter::seen.Get().empty());
        Counter::seen.Get().push_back(2);
    }
    // Once the inner runtime is gone, Get reaches the outer value again: still 1, without the
    // inner 2.
    EXPECT_EQ(Counter::seen.Get(), std::vector<int>{1});
}

}  // namespace
