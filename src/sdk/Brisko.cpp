/*
 * Static front for the SDK: each call that does real work goes to the current BriskoSdk, and
 * adverts go on to its delegate, which may be absent. Callers therefore need no SDK object of
 * their own.
 */
#include "sdk/Brisko.h"

#include "sdk/BriskoAdsDelegate.h"
#include "sdk/BriskoSdk.h"

void Brisko::init(const BriskoConfig& config) {
    BriskoSdk::Current().Init(config);
}

bool Brisko::isInitialized() {
    return BriskoSdk::Current().IsInitialized();
}

float Brisko::initializedProgress() {
    return BriskoSdk::Current().InitializedProgress();
}

BriskoGameConfig& Brisko::gameConfig() {
    return BriskoSdk::Current().GameConfig();
}

bool Brisko::isRewardedAvailable(const std::string& place) {
    BriskoAdsDelegate* ads = BriskoSdk::Current().AdsDelegate();
    // Without a delegate no rewarded advert counts as available.
    return ads && ads->IsRewardedAvailable(place);
}

void Brisko::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
    if (BriskoAdsDelegate* ads = BriskoSdk::Current().AdsDelegate()) {
        ads->ShowRewarded(place, std::move(onCloseCallback));
    } else if (onCloseCallback) {
        // Reports failure at once, so a caller waiting for the result is still answered and gives
        // no reward.
        onCloseCallback(false);
    }
}

bool Brisko::isInterstitialAvailable(const std::string&) {
    // The place is ignored and the answer is fixed.
    return true;
}

bool Brisko::showInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
    if (BriskoAdsDelegate* ads = BriskoSdk::Current().AdsDelegate()) ads->ShowInterstitial(place);
    // Runs as soon as ShowInterstitial returns, and also when there is no delegate, so the
    // caller's flow always continues.
    if (onCloseCallback) onCloseCallback();
    return true;
}

void Brisko::trackLevelStarted(int level) {
    BriskoSdk::Current().TrackLevelStarted(level);
}

void Brisko::trackLevelCompleted(int level, int score) {
    BriskoSdk::Current().TrackLevelCompleted(level, score);
}

void Brisko::trackEvent(const std::string& name, int value) {
    BriskoSdk::Current().TrackEvent(name, value);
}

void Brisko::trackEvent(const std::string& name, const std::string& value) {
    BriskoSdk::Current().TrackEvent(name, value);
}

void Brisko::showCustomRateAppPopup() {
    BriskoSdk::Current().ShowCustomRateAppPopup();
}

void Brisko::revokeGdprConsent() {
    BriskoSdk::Current().RevokeGdprConsent();
}
