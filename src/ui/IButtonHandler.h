#pragma once

#include <any>
#include <functional>

namespace Quillmont::Core::Ui {

// Runs a button's click action in its own way (at once, or after a rewarded advert).
class IButtonHandler {
public:
    virtual ~IButtonHandler() = default;
    // `args`: what the button passes along, its key (for an advert button, the placement name).
    virtual void Handle(const std::function<void()>& action, const std::any& args) = 0;
};

}  // namespace Quillmont::Core::Ui
