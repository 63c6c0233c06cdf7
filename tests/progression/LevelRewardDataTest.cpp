/*
 * A reward track is written as JSON, loaded with the skin catalogues, and asked what is due at a
 * given player level. Authored entries are taken in order through a position kept in the store,
 * and a track without authored entries answers from its default rules instead. Level and position
 * are both plain store values, so the tests set them directly to jump to a situation. Further
 * tests follow the trial preview of a single skin from start to return, and the make-up of a mini
 * shop's offers.
 */
#include "progression/LevelRewardData.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "core/PlayerData.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/Store.h"

namespace {

class LevelRewardDataTest : public SkinFixture {
protected:
    LevelRewardDataTest() { WriteCatalogues(3, 2); }

    // A track with the creation values for its rules and the given authored entries.
    LevelRewardData& Track(const std::string& entries) {
        // The file has to exist before InitBoth runs, since the hub's track is fetched straight
        // afterwards. The entries text is pasted inside the array brackets, so it holds
        // comma-separated objects or nothing at all.
        m_content.Write("Track.json", R"({"type": "LevelRewardData", "m_typeVersion": "WithBonus",
            "m_defaultSingleReward": {"m_typeReward": "Single"}, "m_defaultShop": {"m_typeReward": "Shop"},
            "m_defaultBonus": {"m_typeReward": "Bonus"}, "m_defaultColors": {"m_typeReward": "Colors"},
            "m_levelBonusRewardItems": ["bonus/B1", "bonus/B2"], "m_levelRewardItems": [)" +
                                          entries + "]}");
        InitBoth();
        return *Hub().LevelRewardData();
    }
    void AtLevel(int level) { Engine::Store::Get().SetInt("Player_level", level); }
    // Gives a C string for EXPECT_STREQ, with "none" for a null entry. It relies on ToString
    // returning null-terminated text that outlives the call.
    static const char* Kind(const LevelRewardItem* entry) {
        return entry ? ToString(entry->TypeReward()).data() : "none";
    }
};

TEST_F(LevelRewardDataTest, TheEndlessCycleNamesItsEntriesByLevel) {
    // With no authored entries, the answers come from the default rules alone.
    LevelRewardData& track = Track("");
    // Below a rule's start every level matches it: level 5 is under the shop's 10.
    struct Case {
        int level;
        const char* kind;
    } cases[] = {{1, "Bonus"},   {4, "Bonus"}, {5, "Shop"},  {13, "Single"}, {14, "Bonus"}, {20, "Shop"},
                 {23, "Single"}, {25, "none"}, {30, "Shop"}, {33, "Single"}, {34, "Bonus"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AtLevel(c.level);
        EXPECT_STREQ(Kind(track.GetLevelRewardItem()), c.kind);
    }
    // With no skin left, a level where the single and the shop rule both match has nothing due.
    PopIts().EditOpenAll();
    Tables().EditOpenAll();
    PopIts().UpdateData();
    Tables().UpdateData();
    AtLevel(13);
    EXPECT_EQ(track.GetLevelRewardItem(), nullptr);
}

TEST_F(LevelRewardDataTest, AuthoredEntriesFallDueInOrderAndTheIndexStopsAtTheEnd) {
    // The bonus needs level 10 and is due at 9 but not at 8, while the shop needs 12 and is not
    // due at 9.
    LevelRewardData& track = Track(R"({"m_typeReward": "Bonus", "m_needLevel": 10},
                                      {"m_typeReward": "Shop", "m_needLevel": 12})");
    AtLevel(8);
    EXPECT_EQ(track.GetLevelRewardItem(), nullptr);
    AtLevel(9);  // a bonus offer comes a level early
    EXPECT_STREQ(Kind(track.GetLevelRewardItem()), "Bonus");
    track.AddIndexLevelReward();
    EXPECT_EQ(track.GetLevelRewardItem(), nullptr);
    AtLevel(12);
    EXPECT_STREQ(Kind(track.GetLevelRewardItem()), "Shop");
    track.AddIndexLevelReward();
    // One call more than there are entries: the stored position must stay at 2, the length of the
    // list.
    track.AddIndexLevelReward();
    EXPECT_EQ(Engine::Store::Get().GetInt("Index_level_reward"), 2);
    // At or far past the end (a stored position from a longer track) nothing authored is due.
    for (int index : {2, 1'000'000}) {
        Engine::Store::Get().SetInt("Index_level_reward", index);
        EXPECT_FALSE(track.IsCheckLevelReward()) << index;
        EXPECT_FALSE(track.IsWillNowLevelReward()) << index;
    }
}

TEST_F(LevelRewardDataTest, ADamagedTrackPositionIsRepairedToTheStartOnce) {
    LevelRewardData& track = Track(R"({"m_typeReward": "Shop", "m_needLevel": 2})");
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "negative");
        if (asText) {
            // The text would parse as 1, but a value of the wrong type is still replaced by 0
            // rather than converted.
            Engine::Store::Get().SetString("Index_level_reward", "1");
        } else {
            Engine::Store::Get().SetInt("Index_level_reward", -3);
        }
        Engine::LogCapture log;
        EXPECT_EQ(track.IndexLevelReward(), 0);
        // The first read repairs the store and warns. The second finds the repaired value, which
        // is why the warning count stays at 1.
        EXPECT_EQ(track.IndexLevelReward(), 0);
        // The default of -7 tells a stored 0 from a missing key.
        EXPECT_EQ(Engine::Store::Get().GetInt("Index_level_reward", -7), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"Index_level_reward\""));
    }
}

TEST_F(LevelRewardDataTest, ADueSingleSkinIsPreviewedAtLevelStartAndReturnedAfter) {
    LevelRewardData& track = Track(R"({"m_typeReward": "Single", "m_needLevel": 4, "m_reward": "skins/T2"})");
    AtLevel(4);
    track.NowSingleLevelReward();
    // The preview changes what is shown and what is being tried, but the selected table skin stays
    // the same.
    EXPECT_EQ(track.TrySelected(), &T(2));
    EXPECT_EQ(TableShows(), "T2");
    EXPECT_EQ(Tables().SelectedTableSkinItem(), &T(0));

    // Bought meanwhile: the entry draws another closed skin.
    T(2).Open();
    // The replacement is drawn at random, so the seed keeps the run repeatable.
    Engine::Random::InitState(5);
    LevelRewardItem* entry = track.GetLevelRewardItem();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Reward(), &T(2));
    EXPECT_FALSE(entry->Reward()->IsOpen());

    track.ReturnSingleLevelReward();
    EXPECT_EQ(track.TrySelected(), nullptr);
    EXPECT_EQ(TableShows(), "T2");  // selected by its purchase
    EXPECT_EQ(PopItShows(), "P0");
}

TEST_F(LevelRewardDataTest, AMiniShopNeverOffersTheNextSingleRewardsSkin) {
    LevelRewardData& track = Track(R"({"m_typeReward": "Shop", "m_needLevel": 2},
                                      {"m_typeReward": "Single", "m_needLevel": 4, "m_reward": "skins/P1"})");
    // The offer is random, so one draw could leave the excluded skin out by luck. Twenty seeds
    // make that unlikely.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        const auto shop = track.LevelRewardItems()[0].ShopRewards();
        ASSERT_EQ(shop.size(), 3u);
        // Three pop-it skins less the excluded one against two tables: one pop-it skin, two tables.
        int tables = 0;
        for (const BaseSkinItem* skin : shop) {
            EXPECT_NE(skin, &P(1));
            tables += dynamic_cast<const TableSkinItem*>(skin) != nullptr;
        }
        // Three offers with one table leave two pop-it skins. Holding back skins/P1 leaves two
        // closed skins on each side, and on a tie the pop-it side supplies two.
        EXPECT_EQ(tables, 1);
    }
}

TEST_F(LevelRewardDataTest, AMiniShopTakesTwoFromTheLongerListAndOneFromTheOther) {
    // Replaces the fixture's smaller catalogues, and must come before Track, which initialises
    // from them.
    WriteCatalogues(4, 5);
    LevelRewardData& track = Track(R"({"m_typeReward": "Shop", "m_needLevel": 2})");
    // With 2 and 5 closed, the tables are the longer list and give two. With 4 and 0 there is no
    // table to offer, so pop-it skins fill all three places.
    struct Case {
        int closedPopIts, closedTables;
        int popIts, tables;
    } cases[] = {{2, 5, 1, 2}, {4, 0, 3, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.closedPopIts) + " closed pop-it skins, " +
                     std::to_string(c.closedTables) + " closed tables");
        // Skins keep their state from the previous case, so each one is set explicitly either way.
        // The second case, for instance, has to close two pop-it skins that the first left open.
        for (int i = 1; i <= 4; ++i) {
            if (i <= c.closedPopIts)
                P(i).Close();
            else
                P(i).DebugOpen();
        }
        for (int i = 1; i <= 5; ++i) {
            if (i <= c.closedTables)
                T(i).Close();
            else
                T(i).DebugOpen();
        }
        // Both collections are refreshed after the individual changes and before the offer is
        // drawn.
        PopIts().UpdateData();
        Tables().UpdateData();
        const auto shop = track.LevelRewardItems()[0].ShopRewards();
        int popIts = 0, tables = 0;
        // The conditional yields one of the two counters itself, so the increment lands on the
        // matching one.
        for (const BaseSkinItem* skin : shop) (dynamic_cast<const TableSkinItem*>(skin) ? tables : popIts)++;
        EXPECT_EQ(popIts, c.popIts);
        EXPECT_EQ(tables, c.tables);
        // Fewer than three: every closed skin, pop-it skins first.
        if (c.closedPopIts == 1 && c.closedTables == 1) {
            EXPECT_EQ(shop, (std::vector<BaseSkinItem*>{&P(1), &T(1)}));
        }
    }
}

TEST_F(LevelRewardDataTest, ALevelWithNothingDueEndsThePreviewTheLastOneLeft) {
    LevelRewardData& track = Track(R"({"m_typeReward": "Single", "m_needLevel": 4, "m_reward": "skins/P3"},
                                      {"m_typeReward": "Shop", "m_needLevel": 9})");
    AtLevel(4);
    track.NowSingleLevelReward();
    EXPECT_EQ(PopItShows(), "P3");
    // Its screen skipped it without saying so: the next level shows the selected skin again.
    track.AddIndexLevelReward();
    AtLevel(5);
    // The entry now due next is a shop for level 9, so this call has no skin to preview and must
    // clear the old trial instead of leaving skins/P3 on show.
    track.NowSingleLevelReward();
    EXPECT_EQ(track.TrySelected(), nullptr);
    EXPECT_EQ(PopItShows(), "P0");
}

}  // namespace
