#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/services/Injectable.h"
#include "sdk/BriskoAdsDelegate.h"

namespace Engine {
class Runtime;
class ServiceContainer;
}  // namespace Engine

class OrvSdk;

// The game's one gate to the ad layer (OrvSdk) and its statistics, shared through the service
// container (PlatformInstaller) and injected; the publisher SDK's advertisement calls come here too.
// In test mode every advert is ready and every rewarded one grants at once, and nothing is asked
// of the ad layer: no advert of any kind and no statistics. TestMode is read at every call.
//
// A rewarded advert's result: Success runs `callbackSucc`; anything else runs `callbackFail`,
// and then Failed shows the toast "广告加载失败" and NotReady the toast "广告未加载" (an advert the
// player closed early shows none).
class SDKManager final : public Engine::Injectable, public BriskoAdsDelegate {
public:
    static constexpr const char* kTipFailed = "广告加载失败";
    static constexpr const char* kTipNotReady = "广告未加载";
    // The build settings key that names the distribution channel.
    static constexpr const char* kChannelSetting = "Channel";

    // Made by the container, in the current runtime.
    SDKManager();
    ~SDKManager() override;
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // The current runtime's one, or none where the game's services are not installed. Finds only.
    static SDKManager* Find();

    void Inject(Engine::ServiceContainer& container) override;

    bool TestMode = false;
    // Set once the matching once-a-run event went out.
    bool trackLoading = false;
    bool trackHome = false;

    // ---- advertisements ----
    bool IsAdReady(const std::string& type);
    // A full-screen advert is on screen: it has the back key to itself.
    bool IsAdShowing();
    void ShowVideo(const std::string& type, std::function<void()> callbackSucc,
                   std::function<void()> callbackFail);
    // Also the publisher SDK's interstitial call.
    void ShowInterstitial(const std::string& type) override;
    void ShowBanner();
    void HideBanner();
    // Inside a screen rectangle in pixels, origin bottom left.
    void OpenNativeAd(const Engine::Screen::Rect& rect);
    void HideNativeAd();
    void OpenMiniVideo(const Engine::Screen::Rect& rect);
    void HideMiniVideo();

    // ---- statistics; `level` is the player's level number in decimal ----
    void StartLevelEvents(const std::string& level);
    void FinishLevelEvents(const std::string& level);
    void FailLevelEvents(const std::string& level);
    void CustomEvents(const std::string& eventId, const std::string& label);
    void CustomVideoEvents(const std::string& label);
    // Once per run each.
    void LoadingEvents();
    void HomeEvents();

    // ---- the core and store layers (test mode or not) ----
    void OpenPrivacy();
    void OpenUserAgree();
    // The build settings' "Channel", else the ad layer's.
    std::string GetChannel();
    bool EqualChannel(const std::vector<std::string>& channels);
    void ShowOppoCenter();
    bool IsSuppportExit();
    void OpenExit();

    // The publisher overlay's toast, when there is one; else the tip is dropped.
    void ShowTips(const std::string& tip);

    // ---- BriskoAdsDelegate ----
    bool IsRewardedAvailable(const std::string& place) override { return IsAdReady(place); }
    void ShowRewarded(const std::string& place, std::function<void(bool)> onClose) override;

private:
    OrvSdk& Ads();

    Engine::Runtime& m_runtime;
    // The container that owns this manager, for the toast.
    Engine::ServiceContainer* m_container = nullptr;
};
