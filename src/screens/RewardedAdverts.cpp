#include "screens/RewardedAdverts.h"

#include "ui/IButtonHandler.h"
#include "ui/IButtonStatus.h"

bool RewardedAdverts::IsRewardedAvailable(const std::string&) {
    return false;
}

std::shared_ptr<Quillmont::Core::Ui::IButtonHandler> RewardedAdverts::Handler() {
    return nullptr;
}

std::shared_ptr<Quillmont::Core::Ui::IButtonStatus> RewardedAdverts::Status() {
    return nullptr;
}

void RewardedAdverts::ShowInterstitial(const std::string&) {}

std::string RewardedAdverts::Channel() {
    return "default";
}
