#pragma once

#include <functional>
#include <string>

// The language of the publisher SDK's own texts.
enum class BriskoLanguage {
    English,
    ChineseSimplified,
};

// Start-up settings handed to Brisko::init.
struct BriskoConfig {
    // Not a credential: the stand-in talks to no attribution service. A real build takes its
    // token from its build settings.
    static constexpr const char* kPlaceholderAttributionToken = "LOCALSTANDINATTRIBUTIONTOKEN0000";

    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string attributionToken = kPlaceholderAttributionToken;
    bool inAppPurchaseServerCheck = false;
    bool attributionConfigUpdate = false;
    // Called once the remote configuration has been applied, just after start-up finishes.
    std::function<void()> remoteConfigUpdated;
    BriskoLanguage overrideSystemLanguage = BriskoLanguage::English;
    int overrideAnalyticSegment = -1;
    bool customNotificationRequest = false;
};
