/*
 * Turns moments of the game into Brisko events. Each public call first asks for the player's level
 * and sends nothing without one. Starts and completions send the level as a number, while the
 * player's choices build it into the event name and send the cell or True/False as the value. Skin
 * events also pick their name by the skin's dynamic type.
 */
#include "platform/GameAnalytics.h"

#include <optional>

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/log/Log.h"
#include "progression/PopItSkinItem.h"
#include "progression/TableSkinItem.h"
#include "sdk/Brisko.h"

namespace {

// An empty result, not 0, stands for missing player data, so it cannot be mistaken for a level
// number.
std::optional<int> PlayerLevel() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (!player) return std::nullopt;
    return player->Level();
}

enum class SkinKind { PopIt, Table, Unknown };

// A skin class derived from neither type ends as Unknown and is only logged; a new kind needs a
// test here and a case in both switches below.
SkinKind KindOf(const BaseSkinItem& skin) {
    if (dynamic_cast<const PopItSkinItem*>(&skin)) return SkinKind::PopIt;
    if (dynamic_cast<const TableSkinItem*>(&skin)) return SkinKind::Table;
    return SkinKind::Unknown;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void GameAnalytics::AnalyticsStartLevel() {
    if (const auto level = PlayerLevel()) Brisko::trackLevelStarted(*level);
}

void GameAnalytics::AnalyticsCompleteLevel() {
    if (const auto level = PlayerLevel()) Brisko::trackLevelCompleted(*level, 0);
}

void GameAnalytics::AnalyticsStartBonusLevel() {
    if (const auto level = PlayerLevel()) Brisko::trackEvent("bonus_level_start", *level);
}

void GameAnalytics::AnalyticsCompleteBonusLevel() {
    if (const auto level = PlayerLevel()) Brisko::trackEvent("bonus_level_complete", *level);
}

void GameAnalytics::AnalyticsMiniShopSelectCell(int cell, const BaseSkinItem& skin) {
    const auto level = PlayerLevel();
    if (!level) return;
    const std::string l = std::to_string(*level);
    switch (KindOf(skin)) {
        case SkinKind::PopIt:
            // The level follows the word directly: level 12 gives "mini_shop_popit12_level",
            // whereas the single reward has an underscore there, "single_reward_popit_12_level".
            Brisko::trackEvent("mini_shop_popit" + l + "_level", cell);
            return;
        case SkinKind::Table:
            Brisko::trackEvent("mini_shop_table" + l + "_level", cell);
            return;
        case SkinKind::Unknown:
            break;
    }
    // Reached just for an unknown kind, as the other cases return after sending.
    Engine::Log::Warning("Unknown type " + skin.Name());
}

void GameAnalytics::AnalyticsSelectSingleReward(bool select, const BaseSkinItem& skin) {
    const auto level = PlayerLevel();
    if (!level) return;
    const std::string l = std::to_string(*level);
    switch (KindOf(skin)) {
        case SkinKind::PopIt:
            Brisko::trackEvent("single_reward_popit_" + l + "_level", std::string(TrueFalse(select)));
            return;
        case SkinKind::Table:
            Brisko::trackEvent("single_reward_table_" + l + "_level", std::string(TrueFalse(select)));
            return;
        case SkinKind::Unknown:
            break;
    }
    Engine::Log::Warning("Unknown type " + skin.Name());
}

void GameAnalytics::AnalyticsSelectSimpleDimpleLevel(bool select) {
    // The level is part of the name, so each level has its own event: level 7 sends
    // "simple_dimple_level_7_level".
    if (const auto level = PlayerLevel())
        Brisko::trackEvent("simple_dimple_level_" + std::to_string(*level) + "_level",
                           std::string(TrueFalse(select)));
}
