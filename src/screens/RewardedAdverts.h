#pragma once

#include <functional>
#include <string>

namespace Quillmont::Core::Ui {
class ButtonController;
}

// The screens' one way to the adverts, through the game's one gate (SDKManager): whether a
// rewarded advert is ready for a placement, the handler and status an advert button is bound
// with, the interstitials and the distribution channel. Without the gate no advert is ready.
class RewardedAdverts {
public:
    static constexpr const char* kRewardSettleDouble = "double_mfzs";
    static constexpr const char* kRewardSingleReward = "skin_mfzs";
    static constexpr const char* kRewardSimpleDimpleLevel = "mission_mfzs";
    static constexpr const char* kInterstitialSettle = "level_win";

    static bool IsRewardedAvailable(const std::string& placement);
    // Binds an advert button: a press shows the placement's rewarded advert and runs `reward` only
    // once it was watched to the end; an advert on offer is reported to the analytics.
    static void BindButton(Quillmont::Core::Ui::ButtonController& button, std::function<void()> reward,
                           const std::string& placement);
    // An interstitial; nothing without the gate.
    static void ShowInterstitial(const std::string& placement);
    // The ad layer's distribution channel.
    static std::string Channel();
};
