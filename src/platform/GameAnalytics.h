#pragma once

#include <string>

class BaseSkinItem;

// Names and sends the publisher analytics events of the game. Each carries the player's level
// number; without player data (no data hub) nothing is sent.
class GameAnalytics {
public:
    GameAnalytics() = delete;

    // Level started: a level is built.
    static void AnalyticsStartLevel();
    // Level completed, score 0: its last bubble is popped.
    static void AnalyticsCompleteLevel();
    static void AnalyticsStartBonusLevel();
    static void AnalyticsCompleteBonusLevel();
    // "mini_shop_popit<L>_level" / "mini_shop_table<L>_level" with the cell taken.
    // A skin of neither kind logs "Unknown type <skin>" and sends nothing (so do the next).
    static void AnalyticsMiniShopSelectCell(int cell, const BaseSkinItem& skin);
    // "single_reward_popit_<L>_level" / "single_reward_table_<L>_level": "True" when the advert
    // was watched, "False" when skipped.
    static void AnalyticsSelectSingleReward(bool select, const BaseSkinItem& skin);
    // "simple_dimple_level_<L>_level": "True" / "False".
    static void AnalyticsSelectSimpleDimpleLevel(bool select);
};
