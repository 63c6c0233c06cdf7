#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace Engine {
class Runtime;
}

// A banner, native or mini-video advert of the local ad layer: a labelled pastel rectangle where
// the game placed it (a screen rectangle in pixels, origin bottom left), or, for the banner, a
// strip along the bottom of the screen. It takes no touches.
class OrvAdRectangle final : public Engine::Component {
public:
    static constexpr float kBannerHeight = 160.0f;

    // `rect` none: the banner strip.
    static OrvAdRectangle& Open(Engine::Runtime& runtime, const std::string& place,
                                std::optional<Engine::Screen::Rect> rect);

    const std::string& Place() const { return m_place; }

private:
    std::string m_place;
};
