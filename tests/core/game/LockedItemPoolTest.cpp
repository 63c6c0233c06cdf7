/*
 * Checks a pool that joins two lists of item pointers and hands out random picks from them.
 * Construction fixes the order, the number of items decides which offers are possible, and the
 * draws are then tested against those same limits. The pool is given pointers to skins on the
 * test's stack, so results are compared by address and the names play no part in the checks.
 */
#include "core/game/LockedItemPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/random/Random.h"

namespace {

using Game::LockedItemPool;

struct Skin {
    std::string name;
};

TEST(LockedItemPoolTest, PopItSkinsComeBeforeTables) {
    Skin a{"a"}, b{"b"}, t{"t"};
    LockedItemPool<Skin> pool({&a, &b}, {&t});
    EXPECT_EQ(pool.Items(), (std::vector<Skin*>{&a, &b, &t}));
}

TEST(LockedItemPoolTest, WhatCanBeOfferedDependsOnHowManyAreLocked) {
    Skin s[3];
    struct Case {
        std::vector<Skin*> popIt;
        std::vector<Skin*> table;
        bool single;
        bool shop;
    };
    // The thresholds are one item for a single reward and three for the shop. The third row has
    // one item in each list, so 1 + 1 = 2 still gives no shop.
    const Case cases[] = {
        {{}, {}, false, false},
        {{&s[0]}, {}, true, false},
        {{&s[0]}, {&s[1]}, true, false},
        {{&s[0], &s[1]}, {&s[2]}, true, true},
    };
    for (const Case& c : cases) {
        LockedItemPool<Skin> pool(c.popIt, c.table);
        SCOPED_TRACE(pool.Size());
        EXPECT_EQ(pool.CanShowSingleReward(), c.single);
        EXPECT_EQ(pool.CanShowShop(), c.shop);
        EXPECT_EQ(pool.GetRandomItem() != nullptr, c.single);
        EXPECT_EQ(pool.GetRandomItems().has_value(), c.shop);
    }
}

TEST(LockedItemPoolTest, DrawsComeFromThePoolAndTheThreeAreDistinct) {
    Skin s[5];
    LockedItemPool<Skin> pool({&s[0], &s[1], &s[2]}, {&s[3], &s[4]});
    const std::set<Skin*> all{&s[0], &s[1], &s[2], &s[3], &s[4]};
    std::set<Skin*> seen;
    // Reseeding makes all forty rounds repeatable, so a failure comes back on the next run.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        Skin* one = pool.GetRandomItem();
        EXPECT_TRUE(all.contains(one));
        seen.insert(one);
        auto three = pool.GetRandomItems();
        ASSERT_TRUE(three.has_value());
        ASSERT_EQ(three->size(), 3u);
        const std::set<Skin*> distinct(three->begin(), three->end());
        EXPECT_EQ(distinct.size(), 3u);
        for (Skin* item : *three) EXPECT_TRUE(all.contains(item));
    }
    EXPECT_EQ(seen, all);  // every place can come up, the last ones included
}

}  // namespace
