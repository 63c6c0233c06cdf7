/*
 * Turns four edge insets held as text in an environment variable into a screen's safe area.
 * ApplyFromEnvironment drives the rest: it fetches the text, has Parse split and check it, scales
 * the numbers and hands them to Apply, which sets the rectangle only when some area is left. Text
 * that fails at either step is quoted in a warning. Nothing is kept between calls.
 */
#include "engine/ui/SafeAreaSimulator.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {

// The result is a view into the caller's characters, so it lasts only as long as they do.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A plain decimal ("40", "12.5", "1e2"), all of the text. strtof rather than from_chars, which
// some standard libraries lack for floats; the character check keeps out what strtof would also
// take (a leading '+', hex, "inf"). Programs start in the C locale, so the point is '.'.
std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        if (!ok) return std::nullopt;
    }
    // strtof needs a terminated string, and a part such as the "40" in "40,0" is followed by a
    // comma instead.
    const std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // strtof stops where the number ends: "1-2" passes the character check but is read only as far
    // as "1", so it is refused here.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<SafeAreaSimulator::Insets> SafeAreaSimulator::Parse(std::string_view text) {
    float values[4];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // Testing the count before the write below keeps a fifth part out of the array. An empty
        // part refuses "1,,2,3" and a trailing comma.
        if (count == 4 || part.empty()) return std::nullopt;
        const auto v = ParseFloat(part);
        // The character check lets "1e99" through, which overflows to infinity and is caught here.
        if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
        values[count++] = *v;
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
    // On a 1000x500 screen, insets of 100 left, 20 bottom, 50 right and 30 top give the rectangle
    // 100, 20, 850, 450. Exactly zero width or height is refused too.
    if (width <= 0 || height <= 0) return false;
    screen.SetSafeArea({insets.left, insets.bottom, width, height});
    return true;
}

bool SafeAreaSimulator::ApplyFromEnvironment(Screen& screen, float scale) {
    const char* value = std::getenv(kVariable);
    if (!value) return false;
    auto insets = Parse(value);
    // Scaling comes before Apply because Apply subtracts the insets from the screen's own size: at
    // scale 2, an inset of 40 takes off 80.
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
