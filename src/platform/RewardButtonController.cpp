/*
 * Shows a rewarded advert for a button press and runs the button's action if it was watched. One
 * shared flag blocks presses from the press until the close callback.
 */
#include "platform/RewardButtonController.h"

#include "engine/log/Log.h"
#include "sdk/Brisko.h"

namespace {

std::string PlaceOf(const std::any& args) {
    if (const auto* text = std::any_cast<std::string>(&args)) return *text;
    // A null pointer becomes an empty name, since building a string from null is undefined.
    if (const auto* text = std::any_cast<const char*>(&args)) return *text ? *text : "";
    return {};
}

}  // namespace

RewardButtonController::RewardButtonController() : m_watching(std::make_shared<bool>(false)) {}

bool RewardButtonController::IsAllow(const std::string& key) {
    return Brisko::isRewardedAvailable(key);
}

void RewardButtonController::Handle(const std::function<void()>& action, const std::any& args) {
    const std::string place = PlaceOf(args);
    if (*m_watching) {
        Engine::Log::Info("Ads Event:\nReward \"" + place + "\" is already showing; press ignored");
        return;
    }
    Engine::Log::Info("Ads Event:\nShow reward with place key " + place);
    *m_watching = true;
    std::weak_ptr<bool> watching = m_watching;
    Brisko::showRewarded(place, [watching, action](bool watched) {
        // Cleared before the action runs, so the action may start another advert.
        if (auto flag = watching.lock()) *flag = false;
        if (watched && action) action();
    });
}
