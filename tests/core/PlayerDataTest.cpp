/*
 * Checks how the player's level and crystal count are read from the store, repaired there and
 * written back. Tests put raw values under the two keys, act on m_player, then look at the store
 * itself, so a returned value and the stored one are verified separately. m_player works on a copy
 * that a read refreshes, which is why tests that seed a value read it before changing it.
 */
#include "core/PlayerData.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/ScopedStoreKeys.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    // The fallback of -1 tells a missing key from a stored zero, which is a valid crystal count.
    int StoredCrystals() { return Engine::Store::Get().GetInt("Player_crystals", -1); }
    int StoredLevel() { return Engine::Store::Get().GetInt("Player_level", -1); }

    // Declaration order matters: the keys are cleared after the runtime exists and, as members are
    // destroyed in reverse, cleared again before it goes.
    Engine::Runtime m_runtime;
    CoreTesting::ScopedStoreKeys m_keys{"Player_crystals", "Player_level"};
    PlayerData m_player;
};

TEST_F(PlayerDataTest, KeysKeepTheirStoredNames) {
    EXPECT_STREQ(PlayerData::CONST_PLAYER_CRYSTALS, "Player_crystals");
    EXPECT_STREQ(PlayerData::CONST_PLAYER_LEVEL, "Player_level");
}

TEST_F(PlayerDataTest, AFreshInstallPlaysLevelOneWithNoCrystals) {
    EXPECT_EQ(m_player.Level(), 1);
    EXPECT_EQ(m_player.Crystals(), 0);
    // Reading writes nothing.
    EXPECT_FALSE(Engine::Store::Get().HasKey("Player_level"));
    // The increment starts from the level 1 that the read returned, so the first value ever stored
    // is 2.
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

TEST_F(PlayerDataTest, NullLevelStoresZeroWhichTheNextReadRepairs) {
    Engine::Store::Get().SetInt("Player_level", 4);
    // Loads 4 into the copy, so the zero checked below comes from NullLevel and not from an unread
    // player.
    m_player.Level();
    m_player.NullLevel();
    EXPECT_EQ(StoredLevel(), 0);
    // Zero lies below the lowest level, so this read returns 1 and also writes 1 back.
    EXPECT_EQ(m_player.Level(), 1);
    EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(PlayerDataTest, DamagedCountsAreRepairedOnceWithAWarningNamingTheKey) {
    struct Case {
        const char* key;
        int stored;  // stored as a string when wrongType
        bool wrongType;
        int repaired;
    };
    // Numbers out of range go to the nearest bound, while a value of the wrong type falls back to
    // the starting value whatever its digits say: the text "9" becomes level 1, and the text "30"
    // becomes 0 crystals.
    const Case cases[] = {
        {"Player_level", 0, false, 1},
        {"Player_level", -40, false, 1},
        {"Player_level", PlayerData::kMaxLevel + 1, false, PlayerData::kMaxLevel},
        {"Player_level", 9, true, 1},
        {"Player_crystals", -1, false, 0},
        {"Player_crystals", 30, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + (c.wrongType ? " as text" : ""));
        if (c.wrongType) {
            Engine::Store::Get().SetString(c.key, std::to_string(c.stored));
        } else {
            Engine::Store::Get().SetInt(c.key, c.stored);
        }
        auto read = [&] {
            return std::string(c.key) == "Player_level" ? m_player.Level() : m_player.Crystals();
        };
        // Opened after the seeding and inside the loop, so a case counts the entries of its own
        // two reads and nothing from earlier cases.
        Engine::LogCapture log;
        EXPECT_EQ(read(), c.repaired);
        // No case repairs to -7, so a fallback returned for an absent key would fail here.
        EXPECT_EQ(Engine::Store::Get().GetInt(c.key, -7), c.repaired);
        EXPECT_EQ(read(), c.repaired);
        // One entry for two reads shows that the second found a repaired value. The assertion also
        // has to stop the test before entry 0 is used on an empty log.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
        EXPECT_NE(log.Entries()[0].text.find(std::string("\"") + c.key + "\""), std::string::npos);
    }
}

TEST_F(PlayerDataTest, CountsStopAtTheirBounds) {
    Engine::Store::Get().SetInt("Player_level", PlayerData::kMaxLevel);
    ASSERT_EQ(m_player.Level(), PlayerData::kMaxLevel);
    m_player.NextLevel();
    EXPECT_EQ(StoredLevel(), PlayerData::kMaxLevel);

    Engine::Store::Get().SetInt("Player_crystals", PlayerData::kMaxCrystals - 5);
    ASSERT_EQ(m_player.Crystals(), PlayerData::kMaxCrystals - 5);
    // The largest int is added to a count five below the cap, so the result must clamp to the cap
    // instead of wrapping round.
    m_player.AddCrystals(std::numeric_limits<int>::max());
    EXPECT_EQ(StoredCrystals(), PlayerData::kMaxCrystals);
    // A negative amount takes crystals away, and the sum far below zero ends at 0.
    m_player.AddCrystals(std::numeric_limits<int>::min());
    EXPECT_EQ(StoredCrystals(), 0);
}

TEST_F(PlayerDataTest, SubtractingMoreThanThePlayerHasChangesNothing) {
    struct Case {
        int subtract;
        int stored;
    };
    // Starting from 99: 100 is refused and leaves 99, exactly 99 is allowed and leaves 0, and 1
    // leaves 98.
    for (const Case c : {Case{100, 99}, Case{99, 0}, Case{1, 98}}) {
        SCOPED_TRACE(c.subtract);
        Engine::Store::Get().SetInt("Player_crystals", 99);
        // m_player is shared by the rounds, so its copy still holds the last round's result until
        // this read brings back 99.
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
    // The store says 500 again but the copy is still 50, so the check fails until Crystals() has
    // been read. After that an amount equal to the count is enough, and adding 25 gives 525.
    EXPECT_FALSE(m_player.IsSubtractCrystal(500));
    EXPECT_EQ(m_player.Crystals(), 500);
    EXPECT_TRUE(m_player.IsSubtractCrystal(500));
    m_player.AddCrystals(25);
    EXPECT_EQ(StoredCrystals(), 525);
}

TEST_F(PlayerDataTest, TheGameAssetLoadsFromContent) {
    EXPECT_NE(Engine::Assets::Load<PlayerData>("Player Data"), nullptr);
}

}  // namespace
