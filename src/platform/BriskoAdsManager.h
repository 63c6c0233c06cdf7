#pragma once

// The publisher's interstitial moments. The game asks at each of them and, by design, shows
// nothing there: these are the places to turn an interstitial on.
class BriskoAdsManager {
public:
    BriskoAdsManager() = delete;

    // A level is built.
    static void LaunchInterstitialNewLevel() {}
    // The last piece of a puzzle lands.
    static void LaunchInterstitialMergeComplete() {}
    // A bonus pop-it turns over.
    static void LaunchInterstitialRotateBonusLevel() {}
};
