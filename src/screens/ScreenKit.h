#pragma once

#include <initializer_list>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "ui/AnimType.h"
#include "ui/UiAnimTweenObj.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
class UiTweener;
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

// What the game's screens are laid out with beyond boxes and labels: the palette, eases with
// overshoot, tweeners, and the pressable buttons (squash on press, spring back, pop in on show).
class ScreenKit {
public:
    static constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
    static constexpr glm::vec4 kPaper{1.0f, 0.985f, 0.955f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f};
    static constexpr glm::vec4 kMint{0.55f, 0.88f, 0.72f, 1.0f};
    static constexpr glm::vec4 kLilac{0.78f, 0.72f, 0.98f, 1.0f};
    static constexpr glm::vec4 kLilacDeep{0.64f, 0.56f, 0.94f, 1.0f};
    static constexpr glm::vec4 kOrangeTop{1.0f, 0.74f, 0.36f, 1.0f};
    static constexpr glm::vec4 kOrangeBottom{1.0f, 0.52f, 0.2f, 1.0f};
    static constexpr glm::vec4 kVioletTop{0.74f, 0.58f, 1.0f, 1.0f};
    static constexpr glm::vec4 kVioletBottom{0.55f, 0.38f, 0.93f, 1.0f};
    static constexpr glm::vec4 kRoseTop{1.0f, 0.68f, 0.62f, 1.0f};
    static constexpr glm::vec4 kRoseBottom{0.98f, 0.47f, 0.52f, 1.0f};
    static constexpr glm::vec4 kMintTop{0.62f, 0.93f, 0.78f, 1.0f};
    static constexpr glm::vec4 kMintBottom{0.36f, 0.78f, 0.62f, 1.0f};

    static Engine::AnimationCurve BackOut(float overshoot = 1.08f);
    static Engine::AnimationCurve EaseIn();
    static Engine::AnimationCurve EaseOut();
    static Engine::AnimationCurve EaseInOut();

    // A top-to-bottom gradient over the white graphic on `rect`, kept while it shows.
    static void Gradient(Engine::RectTransform& rect, const glm::vec4& top, const glm::vec4& bottom);

    static Quillmont::Core::Ui::UiTweener& AddTweener(
        Engine::GameObject& owner, Quillmont::Core::Ui::UiTweenerComponent& player,
        Quillmont::Core::Ui::AnimType type,
        std::initializer_list<Quillmont::Core::Ui::UiAnimTweenObj> descriptions);
    static Quillmont::Core::Ui::UiAnimTweenObj ScaleTo(Engine::RectTransform& rect, float from, float to,
                                                       float seconds, Engine::AnimationCurve curve);
    static Quillmont::Core::Ui::UiAnimTweenObj MoveTo(Engine::RectTransform& rect, glm::vec2 from,
                                                      glm::vec2 to, float seconds,
                                                      Engine::AnimationCurve curve);
    static Quillmont::Core::Ui::UiAnimTweenObj RotateTo(Engine::RectTransform& rect, float fromDegrees,
                                                        float toDegrees, float seconds,
                                                        Engine::AnimationCurve curve);
    static Quillmont::Core::Ui::UiAnimTweenObj FadeTo(Engine::RectTransform& rect, float from, float to,
                                                      float seconds, Engine::AnimationCurve curve);

    // A button over a sliced base with a gradient; squashes while pressed, pops in when shown.
    static Quillmont::Core::Ui::ButtonController& PressableButton(Engine::RectTransform& rect,
                                                                  Engine::SpriteId base, int px,
                                                                  const glm::vec4& top,
                                                                  const glm::vec4& bottom);
    // A round icon button: a tinted base with a white icon on it (child "Icon").
    static Quillmont::Core::Ui::ButtonController& IconButton(Engine::RectTransform& parent, const char* name,
                                                             Engine::SpriteId icon, glm::vec2 position,
                                                             glm::vec2 anchor, const glm::vec4& top,
                                                             const glm::vec4& bottom, float size = 124);
    // A wide button with a white label.
    static Quillmont::Core::Ui::ButtonController& LabelButton(Engine::RectTransform& parent, const char* name,
                                                              std::u8string_view label, glm::vec2 size,
                                                              glm::vec2 position, const glm::vec4& top,
                                                              const glm::vec4& bottom, float fontSize = 62);
};
