#pragma once

#include <string_view>

#include "gameplay/tutorial/TutorialStage.h"

namespace Tutorial {

// The stage of the drag hint for the level's first piece: its animator's "First2" starts it, "Stop" ends it.
class FirstTutorialStage2 final : public TutorialStage {
public:
    static constexpr std::string_view kStartTrigger = "First2";

protected:
    std::string_view StartTrigger() const override { return kStartTrigger; }
};

}  // namespace Tutorial
