#pragma once

#include <functional>
#include <string>

#include "sdk/BriskoSettings.h"

// The language of the publisher SDK's own texts.
enum class BriskoLanguage {
    English,
    ChineseSimplified,
};

// Start-up settings handed to Brisko::init.
struct BriskoConfig {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // From the publisher settings, never from code (BriskoSettings).
    std::string attributionToken = BriskoSettings::AttributionKey();
    bool inAppPurchaseServerCheck = false;
    bool attributionConfigUpdate = false;
    // Called once the remote configuration has been applied, just after start-up finishes.
    std::function<void()> remoteConfigUpdated;
    BriskoLanguage overrideSystemLanguage = BriskoLanguage::English;
    int overrideAnalyticSegment = -1;
    bool customNotificationRequest = false;
};
