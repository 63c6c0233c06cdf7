/*
 * Sends gameplay events through GameAnalytics and checks the lines they leave in the SDK's
 * analytics file, one JSON object to a line. The player's level comes from the store, and events
 * need the data hub to be loaded. For shop and reward events the skin's concrete type decides
 * which catalogue appears in the event name. The test therefore runs in stages: no hub, then real
 * skins of both catalogues, then a skin that belongs to neither.
 */
#include "platform/GameAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "progression/BaseSkinItem.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"
#include "sdk/BriskoSdk.h"

namespace {

// A skin of neither catalogue.
class StrangeSkin final : public BaseSkinItem {
public:
    std::unique_ptr<Engine::DataAsset> Clone() const override { return std::make_unique<StrangeSkin>(*this); }
};

// "<event> <value>" for every line of the analytics file.
std::vector<std::string> Events() {
    std::vector<std::string> events;
    // A file that does not exist gives no lines and so an empty list, which the check before the
    // hub is loaded relies on.
    std::ifstream in(BriskoSdk::Current().AnalyticsFile());
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        std::string event = json["event"];
        // The values are added in this fixed order, whatever their order in the JSON. dump() keeps
        // the quotes of a string, so a text value shows up as "True" with its quotes, while a
        // number stays bare.
        for (const char* field : {"level", "score", "value"}) {
            if (json.contains(field)) event += " " + json[field].dump();
        }
        events.push_back(event);
    }
    return events;
}

TEST(GameAnalyticsTest, EventsNameThePlayersLevelAndTheSkinsCatalogue) {
    Engine::Runtime rt;
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel};
    Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 7);
    // Lines left by an earlier run would otherwise be read back as events of this one.
    std::filesystem::remove(BriskoSdk::Current().AnalyticsFile());

    GameAnalytics::AnalyticsStartLevel();  // no data hub yet: nothing to say which level
    EXPECT_TRUE(Events().empty());

    ASSERT_NE(Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath), nullptr);
    const Game::DataManager& hub = *Game::DataManager::Instance();
    ASSERT_NE(hub.PopItSkinData(), nullptr);
    ASSERT_NE(hub.TableSkinData(), nullptr);
    const BaseSkinItem& popIt = *hub.PopItSkinData()->StartItem();
    const BaseSkinItem& table = *hub.TableSkinData()->StartItem();

    GameAnalytics::AnalyticsStartLevel();
    GameAnalytics::AnalyticsCompleteLevel();
    GameAnalytics::AnalyticsStartBonusLevel();
    GameAnalytics::AnalyticsCompleteBonusLevel();
    GameAnalytics::AnalyticsMiniShopSelectCell(2, popIt);
    GameAnalytics::AnalyticsMiniShopSelectCell(0, table);
    GameAnalytics::AnalyticsSelectSingleReward(true, popIt);
    GameAnalytics::AnalyticsSelectSingleReward(false, table);
    GameAnalytics::AnalyticsSelectSimpleDimpleLevel(true);
    GameAnalytics::AnalyticsSelectSimpleDimpleLevel(false);

    Engine::LogCapture log;
    const StrangeSkin strange;
    // Each of the two calls logs one warning and writes no event, so the list below ends with the
    // simple dimple events.
    GameAnalytics::AnalyticsMiniShopSelectCell(1, strange);
    GameAnalytics::AnalyticsSelectSingleReward(true, strange);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Unknown type "));

    // The whole list is compared, so an extra, missing or reordered event fails. The level, 7,
    // appears as a field in the first four events and inside the event name in the others, as in
    // "mini_shop_popit7_level 2" for cell 2.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "level_started 7",
                            "level_completed 7 0",
                            "bonus_level_start 7",
                            "bonus_level_complete 7",
                            "mini_shop_popit7_level 2",
                            "mini_shop_table7_level 0",
                            "single_reward_popit_7_level \"True\"",
                            "single_reward_table_7_level \"False\"",
                            "simple_dimple_level_7_level \"True\"",
                            "simple_dimple_level_7_level \"False\"",
                        }));
}

}  // namespace
