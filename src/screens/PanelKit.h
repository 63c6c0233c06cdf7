#pragma once

#include <glm/glm.hpp>
#include <initializer_list>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "ui/AnimType.h"
#include "ui/UiAnimTweenObj.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
class UiTweener;
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

// What the reward screens' layouts share: the palette, the eases with overshoot, pressable buttons
// and the window that rises over a dimmed backdrop.
class PanelKit {
public:
    PanelKit() = delete;

    static constexpr glm::vec4 kPaper{1.0f, 0.985f, 0.955f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f};
    static constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
    static constexpr glm::vec4 kSoftPlum{0.6f, 0.55f, 0.68f, 1.0f};
    static constexpr glm::vec4 kMint{0.55f, 0.88f, 0.72f, 1.0f};
    static constexpr glm::vec4 kLilac{0.78f, 0.72f, 0.98f, 1.0f};
    static constexpr glm::vec4 kSunken{0.93f, 0.91f, 0.99f, 1.0f};
    static constexpr glm::vec4 kOrange{1.0f, 0.6f, 0.26f, 1.0f};
    static constexpr glm::vec4 kViolet{0.62f, 0.46f, 0.96f, 1.0f};
    static constexpr glm::vec4 kRose{0.98f, 0.55f, 0.58f, 1.0f};
    static constexpr glm::vec4 kGold{1.0f, 0.78f, 0.3f, 1.0f};
    static constexpr glm::vec4 kDim{0.22f, 0.16f, 0.32f, 0.35f};

    static Engine::AnimationCurve BackOut(float overshoot = 1.08f);
    static Engine::AnimationCurve EaseIn();
    static Engine::AnimationCurve EaseOut();

    static Quillmont::Core::Ui::UiTweener& AddTweener(
        Engine::GameObject& owner, Quillmont::Core::Ui::UiTweenerComponent& player,
        Quillmont::Core::Ui::AnimType type,
        std::initializer_list<Quillmont::Core::Ui::UiAnimTweenObj> descriptions);
    static Quillmont::Core::Ui::UiAnimTweenObj ScaleTo(Engine::RectTransform& rect, float from, float to,
                                                       float seconds, Engine::AnimationCurve curve);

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
