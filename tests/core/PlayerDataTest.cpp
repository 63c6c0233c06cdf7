/*
 * Checks the player's level and crystal count both in the store and in the object's in-memory
 * copy. Crystals refreshes the copy from the store, while IsSubtractCrystal and AddCrystals work
 * on the copy as it stands. Tests that write the store directly therefore have to read through the
 * object before a change can build on the new value.
 */
#include "core/PlayerData.h"

#include <gtest/gtest.h>

#include "core/ScopedStoreKeys.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    // The default of -1 tells a missing key from a stored 0.
    int StoredCrystals() { return Engine::Store::Get().GetInt("Player_crystals", -1); }
    int StoredLevel() { return Engine::Store::Get().GetInt("Player_level", -1); }

    Engine::Runtime m_runtime;
    CoreTesting::ScopedStoreKeys m_keys{"Player_crystals", "Player_level"};
    PlayerData m_player;
};

TEST_F(PlayerDataTest, KeysKeepTheirStoredNames) {
    // The names are spelled out because saved progress is found by them; a changed key would leave
    // it unread.
    EXPECT_STREQ(PlayerData::CONST_PLAYER_CRYSTALS, "Player_crystals");
    EXPECT_STREQ(PlayerData::CONST_PLAYER_LEVEL, "Player_level");
}

TEST_F(PlayerDataTest, AFreshInstallPlaysLevelOneWithNoCrystals) {
    EXPECT_EQ(m_player.Level(), 1);
    EXPECT_EQ(m_player.Crystals(), 0);
    // Reading writes nothing.
    EXPECT_FALSE(Engine::Store::Get().HasKey("Player_level"));
    // Level 1 came from the default and not from the store, so the first value written is 2.
    m_player.NextLevel();
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(PlayerDataTest, NextLevelStoresTheReadLevelPlusOne) {
    Engine::Store::Get().SetInt("Player_level", 7);
    EXPECT_EQ(m_player.Level(), 7);
    m_player.NextLevel();
    EXPECT_EQ(StoredLevel(), 8);
    EXPECT_EQ(m_player.Level(), 8);
}

TEST_F(PlayerDataTest, NullLevelStoresZeroWhichThenReadsBack) {
    Engine::Store::Get().SetInt("Player_level", 4);
    m_player.Level();
    m_player.NullLevel();
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(m_player.Level(), 0);  // a stored 0 is not "absent"
}

TEST_F(PlayerDataTest, SubtractingMoreThanThePlayerHasChangesNothing) {
    struct Case {
        int subtract;
        int stored;
    };
    // With 99 crystals, 100 is refused and the count stays, while exactly 99 is allowed and leaves
    // 0.
    for (const Case c : {Case{100, 99}, Case{99, 0}, Case{1, 98}}) {
        SCOPED_TRACE(c.subtract);
        Engine::Store::Get().SetInt("Player_crystals", 99);
        // This read also loads the 99 into the copy that the subtraction checks.
        ASSERT_EQ(m_player.Crystals(), 99);
        m_player.SubtractCrystals(c.subtract);
        EXPECT_EQ(StoredCrystals(), c.stored);
    }
}

TEST_F(PlayerDataTest, ChangesWorkOnTheInMemoryCopy) {
    Engine::Store::Get().SetInt("Player_crystals", 500);

    // Not read yet: the copy is 0, so the check fails and an addition overwrites the stored count
    // (the start-up grant of test builds relies on this).
    EXPECT_FALSE(m_player.IsSubtractCrystal(100));
    m_player.AddCrystals(50);
    EXPECT_EQ(StoredCrystals(), 50);

    Engine::Store::Get().SetInt("Player_crystals", 500);
    // The copy still holds 50 from the addition, so 500 is refused although the store has it. The
    // read on the next line refreshes the copy, and the same check then passes.
    EXPECT_FALSE(m_player.IsSubtractCrystal(500));
    EXPECT_EQ(m_player.Crystals(), 500);
    EXPECT_TRUE(m_player.IsSubtractCrystal(500));
    m_player.AddCrystals(25);
    // 500 + 25 shows that IsSubtractCrystal only asks and takes nothing away.
    EXPECT_EQ(StoredCrystals(), 525);
}

TEST_F(PlayerDataTest, TheGameAssetLoadsFromContent) {
    EXPECT_NE(Engine::Assets::Load<PlayerData>("Player Data"), nullptr);
}

}  // namespace
