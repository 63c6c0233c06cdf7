#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/ui/sprites/SpriteFactory.h"

namespace Engine {
class Canvas;
class Image;
class RectTransform;
class Runtime;
class Text;
}  // namespace Engine

class SquashButton;

// The look of the stand-in SDKs' own screens: overlay canvases above the game, rounded pastel
// cards, pill buttons that squash when pressed, Chinese labels; the boxes, sprites and labels are
// the game's layout kit (UiLayout), with pictures that let touches through.
class StandInUi {
public:
    // Above every canvas of the game and of the publisher overlay.
    static constexpr int kSortingOrder = 1000;

    static constexpr glm::vec4 kPaper{1.0f, 0.985f, 0.955f, 1.0f};
    static constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
    static constexpr glm::vec4 kLilac{0.78f, 0.72f, 0.98f, 1.0f};
    static constexpr glm::vec4 kViolet{0.62f, 0.47f, 0.96f, 1.0f};
    static constexpr glm::vec4 kMint{0.55f, 0.85f, 0.74f, 1.0f};
    static constexpr glm::vec4 kRose{0.98f, 0.6f, 0.62f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f};
    static constexpr glm::vec4 kDim{0.2f, 0.14f, 0.3f, 0.72f};

    // A root object with an overlay canvas at `sortingOrder` (1080x1920 reference), kept across
    // scene loads; its stretched RectTransform is the parent of the screen.
    static Engine::RectTransform& OverlayCanvas(Engine::Runtime& runtime, std::string_view name,
                                                int sortingOrder = kSortingOrder);
    static Engine::RectTransform& Box(std::string_view name, Engine::RectTransform& parent, glm::vec2 size,
                                      glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f});
    static Engine::RectTransform& Stretched(std::string_view name, Engine::RectTransform& parent);
    static Engine::Image& Picture(Engine::RectTransform& rect, Engine::SpriteId id, int px,
                                  const glm::vec4& color);
    static Engine::Text& Label(Engine::RectTransform& rect, std::u8string_view text, float size,
                               const glm::vec4& color, bool bold);
    // A pill button with a centred label.
    static SquashButton& PillButton(Engine::RectTransform& rect, std::u8string_view text,
                                    const glm::vec4& color, float fontSize = 52);
    // A round close button with a cross.
    static SquashButton& CloseButton(Engine::RectTransform& rect, const glm::vec4& color);
};
