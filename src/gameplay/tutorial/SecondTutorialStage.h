#pragma once

#include <string_view>

#include "gameplay/tutorial/TutorialStage.h"

namespace Tutorial {

// The stage of the pop hint, once the toy is whole: its animator's "Second" starts it, "Stop" ends it.
class SecondTutorialStage final : public TutorialStage {
public:
    static constexpr std::string_view kStartTrigger = "Second";

protected:
    std::string_view StartTrigger() const override { return kStartTrigger; }
};

}  // namespace Tutorial
