#pragma once

#include <functional>
#include <string>

#include "progression/BriskoGameConfig.h"
#include "sdk/BriskoConfig.h"

// The publisher SDK's static facade, named as the publisher names its calls. Served by the
// current runtime's BriskoSdk; its advertisement calls go to the game's ad glue (BriskoAdsDelegate).
class Brisko {
public:
    Brisko() = delete;

    // Starts the SDK; readiness follows a few frames later.
    static void init(const BriskoConfig& config);
    static bool isInitialized();
    // 0 … 1 while starting; the loading bar shows half of it.
    static float initializedProgress();
    // This game's remote configuration; always present (defaults until the SDK is ready).
    static BriskoGameConfig& gameConfig();

    // Whether a rewarded advert can be shown for `place`; false without the game's ad glue.
    static bool isRewardedAvailable(const std::string& place);
    // Reports once: true when the advert was watched to the end. Without the glue, false at once.
    static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);
    // Interstitials are never refused here: the ad layer decides whether one shows.
    static bool isInterstitialAvailable(const std::string& place);
    // Asks for the interstitial and reports "closed" at once, without waiting for it.
    static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback = {});

    static void trackLevelStarted(int level);
    static void trackLevelCompleted(int level, int score);
    static void trackEvent(const std::string& name, int value);
    static void trackEvent(const std::string& name, const std::string& value);

    static void showCustomRateAppPopup();
    static void revokeGdprConsent();
};
