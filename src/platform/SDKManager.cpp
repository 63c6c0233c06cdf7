/*
 * Passes the game's advert, statistics and store calls on to OrvSdk, which is fetched from the
 * runtime at each call. It registers as the publisher SDK's adverts delegate on construction and
 * withdraws on destruction. Advert and statistics calls check TestMode first; the privacy, channel
 * and exit calls go straight through. Two optional services, the build settings and the toast
 * overlay, come from the container given to Inject, so before that call neither is found.
 */
#include "platform/SDKManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "platform/AndroidManager.h"
#include "platform/BriskoAdsType.h"
#include "platform/OrvCanvasRegistry.h"
#include "sdk/BriskoSdk.h"
#include "sdk/OrvSdk.h"

namespace {

// Level "12" is reported as "L_12".
std::string LevelName(const std::string& level) {
    return "L_" + level;
}

}  // namespace

// The runtime is kept by reference for later lookups, so they do not depend on which runtime is
// current then. It must outlive this manager.
SDKManager::SDKManager() : m_runtime(Engine::Runtime::Current()) {
    m_runtime.Module<BriskoSdk>().SetAdsDelegate(this);
}

SDKManager::~SDKManager() {
    // The publisher SDK may have gone first, as the runtime tears its modules down.
    if (BriskoSdk* sdk = m_runtime.FindModule<BriskoSdk>()) sdk->ClearAdsDelegate(this);
}

// Each step may come up empty, and then the result is null; callers have to check it.
SDKManager* SDKManager::Find() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) return nullptr;
    auto* container = runtime->FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<SDKManager>() : nullptr;
}

void SDKManager::Inject(Engine::ServiceContainer& container) {
    m_container = &container;
}

OrvSdk& SDKManager::Ads() {
    return m_runtime.Module<OrvSdk>();
}

bool SDKManager::IsAdReady(const std::string& type) {
    return TestMode || Ads().IsReady(type);
}

void SDKManager::ShowVideo(const std::string& type, std::function<void()> callbackSucc,
                           std::function<void()> callbackFail) {
    if (TestMode) {
        // In test mode the callback runs inside this call, so a caller must have its own state
        // ready before calling.
        if (callbackSucc) callbackSucc();
        return;
    }
    Ads().Show(type, OrvSdk::Kind::Rewarded,
               [this, succ = std::move(callbackSucc), fail = std::move(callbackFail)](ADResult result) {
                   if (result == ADResult::Success) {
                       if (succ) succ();
                       return;
                   }
                   // The failure callback comes before the toast, so whatever it changes on screen
                   // is already done when the tip appears.
                   if (fail) fail();
                   if (result == ADResult::Failed) ShowTips(kTipFailed);
                   if (result == ADResult::NotReady) ShowTips(kTipNotReady);
               });
}

void SDKManager::ShowRewarded(const std::string& place, std::function<void(bool)> onClose) {
    // Both callbacks need onClose, which may be empty. Sharing one copy keeps any state inside it
    // single, whichever of the two runs.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(onClose));
    ShowVideo(
        place,
        [shared] {
            if (*shared) (*shared)(true);
        },
        [shared] {
            if (*shared) (*shared)(false);
        });
}

void SDKManager::ShowInterstitial(const std::string& type) {
    if (TestMode) return;
    // No callback is passed, so the caller does not learn how the interstitial ended.
    Ads().Show(type, OrvSdk::Kind::Interstitial, nullptr);
}

void SDKManager::ShowBanner() {
    if (!TestMode) Ads().ShowBanner();
}

void SDKManager::HideBanner() {
    if (!TestMode) Ads().HideBanner();
}

void SDKManager::OpenNativeAd(const Engine::Screen::Rect& rect) {
    if (!TestMode) Ads().OpenInRect(BriskoAdsType::NativeAd, rect);
}

void SDKManager::HideNativeAd() {
    if (!TestMode) Ads().CloseRect(BriskoAdsType::NativeAd);
}

void SDKManager::OpenMiniVideo(const Engine::Screen::Rect& rect) {
    if (!TestMode) Ads().OpenInRect(BriskoAdsType::MiniVideo, rect);
}

void SDKManager::HideMiniVideo() {
    if (!TestMode) Ads().CloseRect(BriskoAdsType::MiniVideo);
}

void SDKManager::StartLevelEvents(const std::string& level) {
    if (!TestMode) Ads().LevelStart(LevelName(level));
}

void SDKManager::FinishLevelEvents(const std::string& level) {
    if (!TestMode) Ads().LevelFinish(LevelName(level), "");
}

void SDKManager::FailLevelEvents(const std::string& level) {
    if (!TestMode) Ads().LevelFail(LevelName(level), "");
}

void SDKManager::CustomEvents(const std::string& eventId, const std::string& label) {
    if (!TestMode) Ads().CustomEvent(eventId, label);
}

void SDKManager::CustomVideoEvents(const std::string& label) {
    // Going through CustomEvents applies the test mode check there.
    CustomEvents("ad_video_ready", label);
}

void SDKManager::LoadingEvents() {
    // Test mode returns before the flag is set, so the event can still go out once if TestMode is
    // switched off later in the run.
    if (TestMode || trackLoading) return;
    trackLoading = true;
    Ads().CustomEvent("app_loading_show", std::nullopt);
}

void SDKManager::HomeEvents() {
    if (TestMode || trackHome) return;
    trackHome = true;
    Ads().CustomEvent("app_home_show", std::nullopt);
}

void SDKManager::OpenPrivacy() {
    Ads().OpenPrivacy();
}

void SDKManager::OpenUserAgree() {
    Ads().OpenUserAgreement();
}

std::string SDKManager::GetChannel() {
    // The build names its channel ("Channel_oppo" in the build settings); else the ad layer's own.
    AndroidManager* android = m_container ? m_container->TryResolve<AndroidManager>() : nullptr;
    if (android) {
        // An empty setting counts as missing and falls through to the ad layer's channel.
        if (std::string channel = android->FindValue(kChannelSetting); !channel.empty()) return channel;
    }
    return Ads().Channel();
}

bool SDKManager::EqualChannel(const std::vector<std::string>& channels) {
    const std::string channel = GetChannel();
    // The match is exact, including letter case, and an empty list matches no channel.
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

void SDKManager::ShowOppoCenter() {
    Ads().ShowMoreGamesCenter();
}

bool SDKManager::IsAdShowing() {
    // A null result from Showing means that no advert is on screen.
    return Ads().Showing() != nullptr;
}

bool SDKManager::IsSuppportExit() {
    return Ads().IsSupportExit();
}

void SDKManager::OpenExit() {
    Ads().OpenExit();
}

void SDKManager::ShowTips(const std::string& tip) {
    OrvCanvasRegistry* overlay = m_container ? m_container->TryResolve<OrvCanvasRegistry>() : nullptr;
    if (overlay) overlay->ShowTips(tip);
}
