/*
 * Reads four screen insets from an environment variable, scales them and sets the screen's safe
 * area to what remains inside them. Parse checks the text, Apply checks the fit, and
 * ApplyFromEnvironment joins the two and logs a warning when either refuses. An unset variable
 * returns false without a warning.
 */
#include "engine/ui/SafeAreaSimulator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// All or nothing: "0, 50, 0, 100" gives left 0, bottom 50, right 0, top 100.
std::optional<SafeAreaSimulator::Insets> SafeAreaSimulator::Parse(std::string_view text) {
    float values[4];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // Stops a fifth value before it is written past the array, and rejects empty text and
        // stray commas.
        if (count == 4 || part.empty()) return std::nullopt;
        float v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The end check refuses trailing text such as "12px"; isfinite is needed because
        // from_chars accepts "inf" and "nan".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(v) || v < 0)
            return std::nullopt;
        values[count++] = v;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != 4) return std::nullopt;
    return Insets{values[0], values[1], values[2], values[3]};
}

bool SafeAreaSimulator::Apply(Screen& screen, const Insets& insets) {
    const glm::vec2 size = screen.Size();
    const float width = size.x - insets.left - insets.right;
    const float height = size.y - insets.bottom - insets.top;
    // The screen is left untouched when nothing remains. On 1000x2000, the insets 0, 50, 0, 100
    // give a 1000x1850 area starting at y 50.
    if (width <= 0 || height <= 0) return false;
    screen.SetSafeArea({insets.left, insets.bottom, width, height});
    return true;
}

bool SafeAreaSimulator::ApplyFromEnvironment(Screen& screen, float scale) {
    const char* value = std::getenv(kVariable);
    if (!value) return false;
    auto insets = Parse(value);
    // Scaling comes before Apply, which compares the insets with the screen's actual size: at
    // scale 0.5, an inset of 40 takes 20.
    if (insets)
        *insets = {insets->left * scale, insets->bottom * scale, insets->right * scale, insets->top * scale};
    if (!insets) {
        Log::Warning(std::string(kVariable) + "='" + value +
                     "' ignored: expected four non-negative pixel insets 'left,bottom,right,top'");
        return false;
    }
    if (!Apply(screen, *insets)) {
        Log::Warning(std::string(kVariable) + "='" + value +
                     "' ignored: the insets leave no safe area on a " + std::to_string(screen.Width()) + "x" +
                     std::to_string(screen.Height()) + " screen");
        return false;
    }
    return true;
}

}  // namespace Engine
