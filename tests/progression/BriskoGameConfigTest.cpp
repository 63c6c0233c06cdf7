/*
 * Checks where BriskoGameConfig takes its answers from. Its plain fields start at defaults and are
 * overwritten by remote JSON, while its query methods take the stress type and the puzzle and
 * bonus switches from the loaded Game::DataManager and the version from neither. The tests
 * therefore apply remote JSON through Apply, load a hub through LoadHub or from the shipped
 * content, and compare fields, answers and captured warnings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "progression/BriskoGameConfig.h"

namespace {

// Used as a label for messages; Apply parses its text argument and opens no file.
constexpr const char* kFile = "content/sdk/remote_config.json";

void Apply(BriskoGameConfig& config, const char* gameSettings) {
    const nlohmann::json document = nlohmann::json::parse(gameSettings);
    // The file name and "game_settings" become the prefix of warnings, as in
    // "content/sdk/remote_config.json: game_settings.firstItemPrice".
    config.ApplyRemote(Engine::JsonReader(document, kFile, "game_settings"));
}

TEST(BriskoGameConfigTest, KeysStartAtTheirDefaults) {
    const BriskoGameConfig config;
    EXPECT_EQ(config.some_param, 0);
    EXPECT_FLOAT_EQ(config.other_param, 2.0f);
    EXPECT_EQ(config.string_param, "");
    EXPECT_EQ(config.levelRewardVersion, 0);
    EXPECT_EQ(config.secondItemPrice, 0);
    EXPECT_EQ(config.firstItemPrice, 0);
    EXPECT_EQ(config.isEnablePuzzleBase, 0);
    EXPECT_EQ(config.isEnablePuzzleBonus, 0);
    EXPECT_EQ(config.stressType, 0);
    EXPECT_FALSE(config.isFreeBonusLevel);
}

TEST(BriskoGameConfigTest, RemoteKeysOverrideAndAbsentOnesKeepDefaults) {
    BriskoGameConfig config;
    // someFutureKey matches no field; it is there to show that an unknown key does not stop the
    // known ones from being applied.
    Apply(config, R"({"firstItemPrice": 150, "secondItemPrice": 250, "other_param": 3.5,
                      "string_param": "x", "isFreeBonusLevel": true, "someFutureKey": 1})");
    EXPECT_EQ(config.firstItemPrice, 150);
    EXPECT_EQ(config.secondItemPrice, 250);
    EXPECT_FLOAT_EQ(config.other_param, 3.5f);
    EXPECT_EQ(config.string_param, "x");
    EXPECT_TRUE(config.isFreeBonusLevel);
    EXPECT_EQ(config.some_param, 0);
    EXPECT_EQ(config.stressType, 0);
}

TEST(BriskoGameConfigTest, KeyOfTheWrongKindIsIgnoredWithAWarningNamingFileAndKey) {
    BriskoGameConfig config;
    Engine::LogCapture cap;
    // Kinds are not converted: a text price and the number 1 for a bool are both refused, and the
    // fields keep their defaults of 0 and false.
    Apply(config, R"({"firstItemPrice": "cheap", "secondItemPrice": 250, "isFreeBonusLevel": 1})");
    EXPECT_EQ(config.firstItemPrice, 0);
    EXPECT_FALSE(config.isFreeBonusLevel);
    EXPECT_EQ(config.secondItemPrice, 250);  // one bad key does not lose the others
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning,
                             "content/sdk/remote_config.json: game_settings.firstItemPrice"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "game_settings.isFreeBonusLevel"));
}

TEST(BriskoGameConfigTest, VersionIsWithBonusWhateverTheRemoteSays) {
    // The range includes 99 to show that even an unlikely remote version does not change the
    // answer.
    for (int remote : {0, 1, 3, 99}) {
        BriskoGameConfig config;
        Apply(config, ("{\"levelRewardVersion\": " + std::to_string(remote) + "}").c_str());
        EXPECT_EQ(config.TypeVersion(), TypeVersion::WithBonus) << remote;
    }
}

// A hub with the given switches in its own content folder.
class BriskoGameConfigHubTest : public ::testing::Test {
protected:
    BriskoGameConfigHubTest() {
        Engine::Assets::SetContentRoot(m_content.Root());
        // The hub built by LoadHub refers to this asset by name, so it has to exist before the hub
        // is loaded.
        m_content.Write("Player Data.json", R"({"type": "PlayerData"})");
    }

    // Takes the switches as bare JSON members without a trailing comma, since each reference added
    // below starts with its own. Returns null if the hub does not load, which callers check first.
    const Game::DataManager* LoadHub(const std::string& switches) {
        std::string text = R"({"type": "Game.DataManager", "editorCheck": "WithBonus", )" + switches;
        for (const char* field : {"m_levelData", "m_playerData", "m_popItSkinData", "m_tableSkinData",
                                  "m_SoundData", "m_levelRewardDataBase", "m_levelRewardDataWithBonus",
                                  "m_levelRewardDataWithoutCurrency", "m_uiDataConfig"}) {
            // Just the player data points at a real file. The other references say "Somewhere",
            // which this fixture does not write, and the hub still has to load, so a missing
            // target there is no load error.
            text += std::string(", \"") + field + "\": \"" +
                    (std::string(field) == "m_playerData" ? "Player Data" : "Somewhere") + "\"";
        }
        m_content.Write("Data Manager.json", text + "}");
        return Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
    }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(BriskoGameConfigHubTest, SwitchesComeFromTheHubNotTheRemoteKeys) {
    ASSERT_NE(LoadHub(R"("stressType": "CenterBalance", "IsEnablePuzzleLevel": false,
                         "IsEnablePuzzleBonus": true, "IsFreeBonusLevel": true)"),
              nullptr);
    BriskoGameConfig config;
    // The remote values for the three on/off switches are the opposite of the hub's, so an answer
    // taken from the wrong source would fail the test.
    Apply(
        config,
        R"({"isEnablePuzzleBase": 1, "isEnablePuzzleBonus": 0, "stressType": 1, "isFreeBonusLevel": false})");
    // Opened after Apply, so the count covers the queries alone: with a hub loaded they must not
    // warn.
    Engine::LogCapture cap;
    EXPECT_EQ(config.TypeStress(), TypeStress::CenterBalance);
    EXPECT_FALSE(config.IsEnablePuzzleBase());
    EXPECT_TRUE(config.IsEnablePuzzleBonus());
    EXPECT_TRUE(config.IsFreeBonusLevel());
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(BriskoGameConfigHubTest, HubStressOutsideTheSetReachesTheDecidersAsIs) {
    ASSERT_NE(LoadHub(R"("stressType": 5, "IsEnablePuzzleLevel": true, "IsEnablePuzzleBonus": false,
                         "IsFreeBonusLevel": false)"),
              nullptr);
    const BriskoGameConfig config;
    // A number with no named value is passed through and not replaced by a default, so code that
    // branches on the stress type has to cope with it; IsDefined tells such values apart.
    EXPECT_EQ(config.TypeStress(), static_cast<TypeStress>(5));
    EXPECT_FALSE(IsDefined(config.TypeStress()));
}

TEST(BriskoGameConfigNoHubTest, AnswersDefaultsWithOneWarning) {
    // A fresh runtime in which no hub is loaded, so the queries have to fall back to their
    // built-in answers.
    Engine::Runtime rt;
    const BriskoGameConfig config;
    Engine::LogCapture cap;
    EXPECT_EQ(config.TypeStress(), TypeStress::Base);
    EXPECT_TRUE(config.IsEnablePuzzleBase());
    EXPECT_FALSE(config.IsEnablePuzzleBonus());
    EXPECT_FALSE(config.IsFreeBonusLevel());
    // Four queries were made above, yet one warning is expected, so the missing hub is not
    // reported for each query.
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "no data hub is loaded"));
}

TEST(BriskoGameConfigShippedHubTest, AnswersTheShippedSwitches) {
    Engine::Runtime rt;
    // The answers below equal the ones given without a hub, so this check is what proves that the
    // shipped hub was loaded at all.
    ASSERT_NE(Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath), nullptr);
    const BriskoGameConfig config;
    EXPECT_EQ(config.TypeStress(), TypeStress::Base);
    EXPECT_TRUE(config.IsEnablePuzzleBase());
    EXPECT_FALSE(config.IsEnablePuzzleBonus());
    EXPECT_FALSE(config.IsFreeBonusLevel());
}

}  // namespace
