#pragma once

#include <glm/glm.hpp>

#include "engine/ui/sprites/SpriteFactory.h"
#include "screens/ScreenKit.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}  // namespace Quillmont::Core::Ui

// What the reward screens' layouts add to the screens' kit (palette, eases, tweeners): flat
// pressable buttons, the close cross and the window that rises over a dimmed backdrop.
class PanelKit : public ScreenKit {
public:
    PanelKit() = delete;

    static constexpr glm::vec4 kSoftPlum{0.6f, 0.55f, 0.68f, 1.0f};
    static constexpr glm::vec4 kSunken{0.93f, 0.91f, 0.99f, 1.0f};
    static constexpr glm::vec4 kOrange{1.0f, 0.6f, 0.26f, 1.0f};
    static constexpr glm::vec4 kViolet{0.62f, 0.46f, 0.96f, 1.0f};
    static constexpr glm::vec4 kRose{0.98f, 0.55f, 0.58f, 1.0f};
    static constexpr glm::vec4 kGold{1.0f, 0.78f, 0.3f, 1.0f};
    static constexpr glm::vec4 kDim{0.22f, 0.16f, 0.32f, 0.35f};

    // Squashes while pressed and springs back with an overshoot.
    static Quillmont::Core::Ui::ButtonController& Pressable(Engine::RectTransform& rect);
    // A tinted stock base that is pressable.
    static Quillmont::Core::Ui::ButtonController& ColouredButton(Engine::RectTransform& rect,
                                                                 Engine::SpriteId base, int px,
                                                                 const glm::vec4& color);
    // A round close button with a white cross.
    static Quillmont::Core::Ui::ButtonController& CloseButton(Engine::RectTransform& parent,
                                                              glm::vec2 position);

    // The panel's show and hide on its root: `window` rises from below with an overshoot while
    // `dim` darkens, and sinks back on hide.
    static void WindowShowHide(Engine::GameObject& root, Engine::RectTransform& window,
                               Engine::RectTransform& dim, float restY, float awayY);
};
