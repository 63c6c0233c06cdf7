#pragma once

#include <memory>
#include <string>

namespace Quillmont::Core::Ui {
class IButtonHandler;
class IButtonStatus;
}  // namespace Quillmont::Core::Ui

// The screens' one way to the rewarded adverts: whether one is ready for a placement, and the
// handler and status an advert button is bound with. Until the game's advert glue is in this
// build, no advert is ever ready, so every advert button stays hidden and every route that needs
// an advert declines.
class RewardedAdverts {
public:
    static constexpr const char* kRewardSettleDouble = "double_mfzs";
    static constexpr const char* kRewardSingleReward = "skin_mfzs";
    static constexpr const char* kRewardSimpleDimpleLevel = "mission_mfzs";
    static constexpr const char* kInterstitialSettle = "level_win";

    static bool IsRewardedAvailable(const std::string& placement);
    // Null when no advert can be shown: the button is then not offered.
    static std::shared_ptr<Quillmont::Core::Ui::IButtonHandler> Handler();
    static std::shared_ptr<Quillmont::Core::Ui::IButtonStatus> Status();
    // The settle interstitial; nothing without the advert glue.
    static void ShowInterstitial(const std::string& placement);
    // The ad layer's distribution channel.
    static std::string Channel();
};
