/*
 * Turns the screen's safe rectangle into anchors for the RectTransform on the same object.
 * Enabling the component runs Fit, which measures the four unsafe insets, scales each by its
 * factor and writes the remaining area as fractions of the screen. Read and the setters only store
 * factors, so a change shows at the next enabling.
 */
#include "ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/JsonReader.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Ui {

namespace {

// Equal up to float noise, relative to the larger magnitude.
bool Approximately(float a, float b) {
    // The tiny floor matters when both values are 0: the relative part is then 0, and the strict
    // comparison below would call 0 and 0 different.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

[[maybe_unused]] const bool kTemplateTypeRegistered = [] {
    Engine::UiComponentTypes::Add<SafeArea>(
        "SafeArea", {"leftNotSafeAreaMultiplier", "rightNotSafeAreaMultiplier", "topNotSafeAreaMultiplier",
                     "bottomNotSafeAreaMultiplier"});
    return true;
}();

}  // namespace

void SafeArea::Read(Engine::JsonReader& reader) {
    // A missing field keeps the factor the component already has.
    m_leftNotSafeAreaMultiplier = reader.Get("leftNotSafeAreaMultiplier", m_leftNotSafeAreaMultiplier);
    m_rightNotSafeAreaMultiplier = reader.Get("rightNotSafeAreaMultiplier", m_rightNotSafeAreaMultiplier);
    m_topNotSafeAreaMultiplier = reader.Get("topNotSafeAreaMultiplier", m_topNotSafeAreaMultiplier);
    m_bottomNotSafeAreaMultiplier = reader.Get("bottomNotSafeAreaMultiplier", m_bottomNotSafeAreaMultiplier);
}

void SafeArea::OnEnabled() {
    Fit();
}

void SafeArea::Fit() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;

    const Engine::Screen& screen = Engine::Screen::Get();
    const float width = static_cast<float>(screen.Width());
    const float height = static_cast<float>(screen.Height());
    const Engine::Screen::Rect safe = screen.SafeArea();

    // The rectangle's y is counted from the bottom edge, so bottom is read directly and top is
    // what is left above.
    const float left = safe.x;
    const float right = width - (safe.x + safe.width);
    const float bottom = safe.y;
    const float top = height - (safe.y + safe.height);

    const float x = left * m_leftNotSafeAreaMultiplier;
    const float y = bottom * m_bottomNotSafeAreaMultiplier;
    const float w = width - (left * m_leftNotSafeAreaMultiplier + right * m_rightNotSafeAreaMultiplier);
    const float h = height - (bottom * m_bottomNotSafeAreaMultiplier + top * m_topNotSafeAreaMultiplier);

    // The whole screen: leave the authored anchors alone.
    if (Approximately(x, 0) && Approximately(y, 0) && Approximately(w, width) && Approximately(h, height))
        return;

    // Example: a 1000 x 2000 screen with 100 covered at the top and factor 1 gives h = 1900 and
    // anchors (0, 0) to (1, 0.95); factor 0.5 gives h = 1950 and 0.975.
    rect->SetAnchors({x / width, y / height}, {(x + w) / width, (y + h) / height});
}

}  // namespace Quillmont::Core::Ui
