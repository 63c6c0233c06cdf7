#pragma once

#include "ui/IButtonStatus.h"

namespace Quillmont::Core::Ui {

// Always available.
class NormalButtonStatus final : public IButtonStatus {
public:
    bool IsAllow(const std::string& /*key*/) override { return true; }
};

}  // namespace Quillmont::Core::Ui
