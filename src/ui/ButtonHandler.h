#pragma once

#include "ui/IButtonHandler.h"

namespace Quillmont::Core::Ui {

// The plain click: runs the action at once.
class ButtonHandler final : public IButtonHandler {
public:
    void Handle(const std::function<void()>& action, const std::any& /*args*/) override {
        if (action) action();
    }
};

}  // namespace Quillmont::Core::Ui
