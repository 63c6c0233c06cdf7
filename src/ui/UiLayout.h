#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/ui/sprites/SpriteFactory.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {

// The building blocks a screen's layout code is written in (reference resolution 1080x1920): boxes
// at an anchor, stretched boxes, stock sprites and labels in the game's text style.
class UiLayout {
public:
    // The soft dark shadow under white labels on coloured buttons and ribbons.
    static constexpr glm::vec4 kTextShadow{0.35f, 0.16f, 0.08f, 0.32f};

    static Engine::RectTransform& Box(const char* name, Engine::RectTransform& parent, glm::vec2 size,
                                      glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f});
    static Engine::RectTransform& Stretched(const char* name, Engine::RectTransform& parent);
    // A stock sprite drawn `px` pixels high at the reference size; sliced ones keep their corners.
    static Engine::Image& Picture(Engine::RectTransform& rect, Engine::SpriteId id, int px,
                                  const glm::vec4& color);
    // Centred text that lets touches through.
    static Engine::Text& Label(Engine::RectTransform& rect, std::u8string_view text, float size,
                               const glm::vec4& color, bool bold, bool shadow = false);
};

}  // namespace Quillmont::Core::Ui
