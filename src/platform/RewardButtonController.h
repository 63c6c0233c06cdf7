#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "ui/IButtonHandler.h"
#include "ui/IButtonStatus.h"

// Turns a button into a rewarded-advert button: the button's key is the placement name, it is
// available while an advert is ready, and a press shows the advert and runs the reward only once
// it was watched to the end. A press while this button's advert is still on screen is ignored, so
// one advert grants at most once.
class RewardButtonController final : public Quillmont::Core::Ui::IButtonHandler,
                                     public Quillmont::Core::Ui::IButtonStatus {
public:
    RewardButtonController();

    bool IsAllow(const std::string& key) override;
    // `args`: the placement name, as a std::string or a const char*.
    void Handle(const std::function<void()>& action, const std::any& args) override;

    bool IsWatching() const { return *m_watching; }

private:
    // Shared with the close callback, which may come after the button (and this handler) are gone.
    std::shared_ptr<bool> m_watching;
};
