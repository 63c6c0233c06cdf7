/*
 * Gives access to rewarded and interstitial adverts through SDKManager, looked up on each call.
 * When none is found, no advert counts as ready, none is shown and the channel is an empty string.
 */
#include "screens/RewardedAdverts.h"

#include <memory>

#include "platform/RewardButtonController.h"
#include "platform/SDKManager.h"
#include "ui/ButtonController.h"

bool RewardedAdverts::IsRewardedAvailable(const std::string& placement) {
    SDKManager* sdk = SDKManager::Find();
    return sdk && sdk->IsAdReady(placement);
}

void RewardedAdverts::BindButton(Quillmont::Core::Ui::ButtonController& button, std::function<void()> reward,
                                 const std::string& placement) {
    auto controller = std::make_shared<RewardButtonController>();
    // The video event is sent only if the placement is allowed at binding time, but the button
    // gets its logic either way.
    if (controller->IsAllow(placement)) {
        if (SDKManager* sdk = SDKManager::Find()) sdk->CustomVideoEvents(placement);
    }
    button.SetButtonLogic(std::move(reward), controller, placement, controller);
}

void RewardedAdverts::ShowInterstitial(const std::string& placement) {
    if (SDKManager* sdk = SDKManager::Find()) sdk->ShowInterstitial(placement);
}

std::string RewardedAdverts::Channel() {
    SDKManager* sdk = SDKManager::Find();
    return sdk ? sdk->GetChannel() : std::string();
}
