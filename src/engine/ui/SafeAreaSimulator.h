#pragma once

#include <optional>
#include <string_view>

namespace Engine {

class Screen;

// Simulates a notched phone on the desktop: POPFOLD_SAFE_AREA="left,bottom,right,top" gives the
// insets in pixels from each screen edge. Apply it after the screen has its size; it does not
// follow later resizes.
class SafeAreaSimulator {
public:
    static constexpr const char* kVariable = "POPFOLD_SAFE_AREA";

    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    // Four non-negative numbers separated by commas (spaces allowed); none otherwise.
    static std::optional<Insets> Parse(std::string_view text);
    // Sets the screen's safe area to the screen minus the insets; false (and nothing changed) when
    // the insets leave no area.
    static bool Apply(Screen& screen, const Insets& insets);
    // Reads the variable: unset leaves the screen alone; a bad value is ignored with a warning
    // naming the variable. True when a safe area was set. `scale` turns the given pixels into the
    // screen's, for a frame drawn larger than the picture it becomes (a supersampled screenshot).
    static bool ApplyFromEnvironment(Screen& screen, float scale = 1.0f);
};

}  // namespace Engine
