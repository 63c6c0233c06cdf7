/*
 * Tests the hub asset that ties the game's data together, first with the real content and then
 * with hub files written to a private folder. HubJson builds a complete file with at most one
 * field altered, LoadHub writes and loads it, and the tests check the reward track, the rejection
 * of bad files and the purchases. Prices depend on counters in the store, but what the player can
 * afford depends on the crystals PlayerData holds in memory, so tests must refresh that after
 * changing the store.
 */
#include "core/game/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/ScopedStoreKeys.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace {

using Game::DataManager;

// A complete hub file with one field replaced (or removed, when value is empty).
std::string HubJson(const std::string& field = {}, const std::string& value = {}) {
    // Values are raw JSON text, so strings carry their own quotes. The array is rebuilt on every
    // call and may be edited freely.
    std::string fields[][2] = {
        {"IsEnablePuzzleBonus", "false"},
        {"IsEnablePuzzleLevel", "true"},
        {"editorCheck", "\"WithBonus\""},
        {"stressType", "\"Base\""},
        {"IsFreeBonusLevel", "false"},
        {"m_levelData", "\"Level Data\""},
        {"m_playerData", "\"Player Data\""},
        {"m_popItSkinData", "\"PopIt Skin Data\""},
        {"m_tableSkinData", "\"Table Skin Data\""},
        {"m_SoundData", "\"Sound Data\""},
        {"m_levelRewardDataBase", "\"Reward Base\""},
        {"m_levelRewardDataWithBonus", "\"Reward With Bonus\""},
        {"m_levelRewardDataWithoutCurrency", "\"Reward Without Currency\""},
        {"m_uiDataConfig", "\"Ui Data Config\""},
    };
    std::string json = R"({"type": "Game.DataManager")";
    for (auto& [name, text] : fields) {
        // With the default empty field name nothing matches and the file stays complete.
        // HubJson("IsEnablePuzzleLevel") drops that line, while a second argument replaces its
        // value.
        if (name == field) {
            if (value.empty()) continue;
            text = value;
        }
        // The comma comes first because the type entry always precedes it, so dropping any field
        // leaves valid JSON.
        json += ",\n  \"" + name + "\": " + text;
    }
    return json + "\n}";
}

TEST(DataManagerTest, TheGameHubLoadsFromContentAndIsTheInstance) {
    Engine::Runtime runtime;
    Engine::LogCapture cap;
    DataManager* hub = Engine::Assets::Load<DataManager>(DataManager::kAssetPath);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(DataManager::Instance(), hub);
    // Loading the same name again must return the same object the hub holds.
    EXPECT_EQ(hub->PlayerData(), Engine::Assets::Load<PlayerData>("Player Data"));
    EXPECT_EQ(hub->EditorCheck(), DataManager::kVersionWithBonus);
    EXPECT_EQ(hub->LevelRewardDataPath(), hub->LevelRewardDataWithBonusPath());
}

// Hub files written to a private content folder.
class HubFileTest : public ::testing::Test {
protected:
    // Runs after all members exist, so the runtime is there to take the content root. The player
    // file is needed because a hub whose player data cannot be loaded is rejected.
    HubFileTest() {
        Engine::Assets::SetContentRoot(m_content.Root());
        m_content.Write("Player Data.json", R"({"type": "PlayerData"})");
    }
    // Overwrites the same file each time. Loading another version under this name needs a new
    // runtime, or the cached hub could come back.
    DataManager* LoadHub(const std::string& json) {
        m_content.Write("Data Manager.json", json);
        return Engine::Assets::Load<DataManager>("Data Manager");
    }

    Engine::Runtime m_runtime;
    // Both purchase counters and the balance are saved by the tests, so all three are cleared
    // around each one.
    CoreTesting::ScopedStoreKeys m_keys{"CurrentSkinCostCount", "CurrentBackCostCount", "Player_crystals"};
    Engine::Testing::ContentFolder m_content;
};

TEST_F(HubFileTest, EditorCheckChoosesTheRewardTrackAndAnythingElseMeansBase) {
    struct Case {
        const char* editorCheck;
        const char* track;
    };
    // The track can be given by name or number: 1, 2 and 3 match the three names, while 0 and 7
    // fall back to the base track. An unknown name is an error, as the next test shows.
    const Case cases[] = {
        {"\"Base\"", "Reward Base"},
        {"1", "Reward Base"},
        {"0", "Reward Base"},
        {"7", "Reward Base"},
        {"\"WithBonus\"", "Reward With Bonus"},
        {"2", "Reward With Bonus"},
        {"\"WithoutCurrency\"", "Reward Without Currency"},
        {"3", "Reward Without Currency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editorCheck);
        Engine::Runtime runtime;  // a fresh asset cache for each file
        // The root was set on the fixture's runtime, so the new one needs it as well.
        Engine::Assets::SetContentRoot(m_content.Root());
        DataManager* hub = LoadHub(HubJson("editorCheck", c.editorCheck));
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->LevelRewardDataPath(), c.track);
    }
}

TEST_F(HubFileTest, AMalformedHubIsRejectedNamingTheFileAndTheField) {
    struct Case {
        const char* label;
        std::string json;
        const char* mentions;
    };
    // Each case spoils one thing, and the last column is the text the error must contain besides
    // the file's path.
    const Case cases[] = {
        {"not JSON", HubJson() + ",", "invalid JSON"},
        {"unknown reward track", HubJson("editorCheck", "\"Sometimes\""), "editorCheck"},
        {"switch of the wrong kind", HubJson("IsFreeBonusLevel", "\"yes\""), "IsFreeBonusLevel"},
        {"switch missing", HubJson("IsEnablePuzzleLevel"), "IsEnablePuzzleLevel"},
        {"player data not loadable", HubJson("m_playerData", "\"No Such Asset\""), "m_playerData"},
        {"path leaves the content", HubJson("m_levelData", "\"../Level Data\""), "m_levelData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Runtime runtime;
        Engine::Assets::SetContentRoot(m_content.Root());
        Engine::LogCapture cap;
        EXPECT_EQ(LoadHub(c.json), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "content/Data Manager.json"));
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.mentions));
        // A rejected hub must not be left behind as the instance either.
        EXPECT_EQ(DataManager::Instance(), nullptr);
    }
}

TEST_F(HubFileTest, PricesRiseWithEveryPurchase) {
    DataManager* hub = LoadHub(HubJson());
    ASSERT_NE(hub, nullptr);
    // With no purchases the price is 100; counts of 1 and 2 give 300 and 500, a rise of 200 each
    // time. Skins and tables have separate counters but the same prices at these counts.
    EXPECT_EQ(hub->GetCurSkinCost(), 100);
    hub->SetCurrentSkinCostCount(2);
    hub->SetCurrentBackCostCount(1);
    EXPECT_EQ(hub->GetCurSkinCost(), 500);
    EXPECT_EQ(hub->GetCurBackCost(), 300);
    EXPECT_EQ(Engine::Store::Get().GetInt("CurrentSkinCostCount"), 2);
    EXPECT_EQ(Engine::Store::Get().GetInt("CurrentBackCostCount"), 1);
}

TEST_F(HubFileTest, APurchasePaysAndCountsOrChangesNothing) {
    struct Case {
        const char* label;
        const char* counterKey;
        // A member pointer lets the skin and table purchases share one test body, as both take a
        // success and a failure callback.
        void (DataManager::*buy)(const std::function<void()>&, const std::function<void()>&);
        int crystals;
        bool paid;
    };
    // The balances surround the price of 500: 500 pays and leaves 0, 499 is refused.
    const Case cases[] = {
        {"skin, enough", "CurrentSkinCostCount", &DataManager::BuySkinConsumeCrystal, 600, true},
        {"skin, exactly enough", "CurrentSkinCostCount", &DataManager::BuySkinConsumeCrystal, 500, true},
        {"skin, one short", "CurrentSkinCostCount", &DataManager::BuySkinConsumeCrystal, 499, false},
        {"table, enough", "CurrentBackCostCount", &DataManager::BuyBackConsumeCrystal, 600, true},
        {"table, one short", "CurrentBackCostCount", &DataManager::BuyBackConsumeCrystal, 499, false},
    };
    DataManager* hub = LoadHub(HubJson());
    ASSERT_NE(hub, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Store::Get().SetInt(c.counterKey, 2);  // the third purchase: 500
        Engine::Store::Get().SetInt("Player_crystals", c.crystals);
        // Called for its side effect: it reads the balance from the store into memory, where the
        // purchase looks. Without it the previous case's amount would be used.
        hub->PlayerData()->Crystals();
        int succeeded = 0;
        int failed = 0;
        (hub->*c.buy)([&] { ++succeeded; }, [&] { ++failed; });
        // Exactly one of the two callbacks runs, and it runs once.
        EXPECT_EQ(succeeded, c.paid ? 1 : 0);
        EXPECT_EQ(failed, c.paid ? 0 : 1);
        // Payment and counter move together: a paid case goes from 2 to 3 and loses 500, a refused
        // one keeps both values.
        EXPECT_EQ(Engine::Store::Get().GetInt(c.counterKey), c.paid ? 3 : 2);
        EXPECT_EQ(Engine::Store::Get().GetInt("Player_crystals"), c.paid ? c.crystals - 500 : c.crystals);

        // Absent callbacks are allowed either way.
        Engine::Store::Get().SetInt(c.counterKey, 2);
        hub->PlayerData()->Crystals();
        EXPECT_NO_THROW((hub->*c.buy)(nullptr, nullptr));
    }
}

TEST_F(HubFileTest, CostChecksUseThePlayersCrystalsInMemory) {
    DataManager* hub = LoadHub(HubJson());
    ASSERT_NE(hub, nullptr);
    Engine::Store::Get().SetInt("Player_crystals", 300);
    hub->SetCurrentBackCostCount(1);
    // The store holds 300, but nothing has read it into memory, so even the first skin at 100 is
    // out of reach.
    EXPECT_FALSE(hub->IsSkinCostEnough());  // not read yet
    hub->PlayerData()->Crystals();
    EXPECT_TRUE(hub->IsSkinCostEnough());
    // One table purchase makes the next cost 300, exactly the balance, which counts as enough.
    EXPECT_TRUE(hub->IsBackCostEnough());
    // The counters now swap sides: the skin costs 300 and still fits, the table costs 500 and does
    // not.
    hub->SetCurrentSkinCostCount(1);
    hub->SetCurrentBackCostCount(2);
    EXPECT_TRUE(hub->IsSkinCostEnough());
    EXPECT_FALSE(hub->IsBackCostEnough());
}

}  // namespace
