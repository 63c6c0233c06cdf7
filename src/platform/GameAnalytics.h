#pragma once

#include <string>

// Names and sends the publisher analytics events of the game. Each carries the player's level
// number; without player data (no data hub) nothing is sent.
class GameAnalytics {
public:
    GameAnalytics() = delete;

    // Which catalogue a skin belongs to, for the events that name it.
    enum class SkinKind { PopIt, Table, Unknown };

    // Level started: a level is built.
    static void AnalyticsStartLevel();
    // Level completed, score 0: its last bubble is popped.
    static void AnalyticsCompleteLevel();
    static void AnalyticsStartBonusLevel();
    static void AnalyticsCompleteBonusLevel();
    // "mini_shop_popit<L>_level" / "mini_shop_table<L>_level" with the cell taken.
    static void AnalyticsMiniShopSelectCell(int cell, SkinKind kind, const std::string& skin);
    // "single_reward_popit_<L>_level" / "single_reward_table_<L>_level": "True" when the advert
    // was watched, "False" when skipped.
    static void AnalyticsSelectSingleReward(bool select, SkinKind kind, const std::string& skin);
    // "simple_dimple_level_<L>_level": "True" / "False".
    static void AnalyticsSelectSimpleDimpleLevel(bool select);
};
