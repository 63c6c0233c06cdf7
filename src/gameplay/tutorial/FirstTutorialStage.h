#pragma once

#include <string_view>

#include "gameplay/tutorial/TutorialStage.h"

namespace Tutorial {

// The stage of the drag hint for the level's second piece: its animator's "First" starts it, "Stop" ends it.
class FirstTutorialStage final : public TutorialStage {
public:
    static constexpr std::string_view kStartTrigger = "First";

protected:
    std::string_view StartTrigger() const override { return kStartTrigger; }
};

}  // namespace Tutorial
