#pragma once

#include <string>

namespace Quillmont::Core::Ui {

// Whether a button's action is available now (for an advert button: whether an advert is ready).
class IButtonStatus {
public:
    virtual ~IButtonStatus() = default;
    virtual bool IsAllow(const std::string& key) = 0;
};

}  // namespace Quillmont::Core::Ui
