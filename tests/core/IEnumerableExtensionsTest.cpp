/*
 * Checks that PickRandom draws evenly from different kinds of ranges, logs an error and returns a
 * default for an empty one, and uses the shared engine generator. The drawing tests seed that
 * generator first, so their results repeat from run to run.
 */
#include "core/IEnumerableExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace {

using Quillmont::Core::IEnumerableExtensions;

TEST(IEnumerableExtensionsTest, EmptySequenceLogsAndGivesTheDefault) {
    Engine::LogCapture cap;
    // The default is a value-initialised element: 0, an empty string or a null pointer. Each of
    // the three calls logs once.
    EXPECT_EQ(IEnumerableExtensions::PickRandom(std::vector<int>{}), 0);
    EXPECT_EQ(IEnumerableExtensions::PickRandom(std::list<std::string>{}), "");
    EXPECT_EQ(IEnumerableExtensions::PickRandom(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "Range is zero!"));
}

TEST(IEnumerableExtensionsTest, DrawsEveryElementFromAnyKindOfSequence) {
    Engine::Random::InitState(7);
    const std::vector<int> vector{1, 2, 3, 4};
    const std::list<int> list(vector.begin(), vector.end());
    const std::set<int> set(vector.begin(), vector.end());
    // A filter view has no size and, like the list and the set, no random access, so PickRandom
    // cannot depend on either. It is not const because a filter view can only be iterated when
    // mutable.
    auto view = vector | std::views::filter([](int v) { return v > 0; });

    const auto expectAllSeen = [](auto draw) {
        std::map<int, int> seen;
        for (int i = 0; i < 400; ++i) ++seen[draw()];
        // A failed ASSERT leaves only this lambda, so the other sequences are still tried.
        ASSERT_EQ(seen.size(), 4u);
        for (const auto& [value, count] : seen) {
            EXPECT_GE(value, 1);
            EXPECT_LE(value, 4);
            EXPECT_GT(count, 50) << value;  // 100 expected; 50 is far outside a fair draw's spread
        }
    };
    Engine::LogCapture cap;
    expectAllSeen([&] { return IEnumerableExtensions::PickRandom(vector); });
    expectAllSeen([&] { return IEnumerableExtensions::PickRandom(list); });
    expectAllSeen([&] { return IEnumerableExtensions::PickRandom(set); });
    expectAllSeen([&] { return IEnumerableExtensions::PickRandom(view); });
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);
}

TEST(IEnumerableExtensionsTest, DrawsFromTheSharedGenerator) {
    const std::array<int, 5> values{10, 20, 30, 40, 50};
    std::vector<int> first;
    Engine::Random::InitState(42);
    for (int i = 0; i < 20; ++i) first.push_back(IEnumerableExtensions::PickRandom(values));
    // The same seed must replay the same twenty picks; a private generator inside PickRandom would
    // not follow the reset.
    Engine::Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(IEnumerableExtensions::PickRandom(values), first[i]);
}

}  // namespace
