/*
 * Checks that seeded Random draws stay within the requested range and that reseeding with the same
 * number replays them exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"

namespace {

using Engine::Random;

TEST(RandomTest, IntegerRangeExcludesItsUpperEnd) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 2000 draws over three values, missing one is practically impossible, so three distinct
    // values show that 0, 1 and 2 all turn up.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random::InitState(11);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SeedingRepeatsTheSequence) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    float b = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

}  // namespace
