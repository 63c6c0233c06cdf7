/*
 * Keeps the advertisement placement ids as compile-time strings, so callers share one spelling of
 * each.
 */
#pragma once

// Advertisement placement names, as the ad layer knows them.
class BriskoAdsType {
public:
    BriskoAdsType() = delete;

    // Rewarded
    static constexpr const char* RewardSingleReward = "skin_mfzs";
    static constexpr const char* RewardSimpleDimpleLevel = "mission_mfzs";
    static constexpr const char* RewardMiniShop = "shop_mfzs";
    // The same id as RewardMiniShop: code that receives just the string cannot tell the two
    // placements apart.
    static constexpr const char* RewardCustomizeSingleReward = "shop_mfzs";
    static constexpr const char* RewardSettleDouble = "double_mfzs";
    static constexpr const char* RewardShopCoins = "gift_mfzs";

    // Interstitial
    static constexpr const char* InterstitialNewLevel = "ad_interstitial_new_level";
    static constexpr const char* InterstitialMergeComplete = "ad_interstitial_merge_complete";
    static constexpr const char* InterstitialRotateBonusLevel = "ad_interstitial_rotateBonusLevel";
    // The ids follow no common pattern, so a string cannot be derived from its constant's name or
    // from its neighbours.
    static constexpr const char* InterstitialSettle = "level_win";

    // Used by SDKManager and the exit pop-up directly
    static constexpr const char* Banner = "banner";
    static constexpr const char* NativeAd = "load_msg";
    static constexpr const char* MiniVideo = "mini_video";
    static constexpr const char* InterstitialGameOut = "game_out";
};
