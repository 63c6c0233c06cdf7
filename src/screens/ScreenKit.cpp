/*
 * Builds the shared pieces of the screens: easing curves, tween descriptions, and buttons that
 * react to a press. A description from ScaleTo, MoveTo, RotateTo or FadeTo does nothing by itself;
 * AddTweener puts it into a tweener on an object and registers that tweener with a player, which
 * plays it by type or by index. PressableButton joins these parts, and IconButton and LabelButton
 * lay out a box and its content around it. The class holds no state, so what a call makes lives on
 * the game objects it is given.
 */
#include "screens/ScreenKit.h"

#include "effects/UIGradient.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/PanelGradient.h"
#include "ui/ButtonController.h"
#include "ui/UiLayout.h"
#include "ui/UiTweener.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiLayout;
using Quillmont::Core::Ui::UiTweener;
using Quillmont::Core::Ui::UiTweenerComponent;
using Kind = UiTweener::TweenAnimType;

// The middle key stands at 62% of the time and holds `overshoot`, the last one returns to 1. With
// the default 1.08 the curve runs 8% of the distance past the target before it settles; a value of
// 1 or less gives no overshoot.
Engine::AnimationCurve ScreenKit::BackOut(float overshoot) {
    return Engine::AnimationCurve{
        {0.0f, 0.0f, 0.0f, 3.4f}, {0.62f, overshoot, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

Engine::AnimationCurve ScreenKit::EaseIn() {
    return Engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.2f, 0.0f}};
}

Engine::AnimationCurve ScreenKit::EaseOut() {
    return Engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

Engine::AnimationCurve ScreenKit::EaseInOut() {
    return Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
}

// Both components are looked up before they are added, so a second call on the same rect replaces
// the colours instead of stacking another gradient.
void ScreenKit::Gradient(Engine::RectTransform& rect, const glm::vec4& top, const glm::vec4& bottom) {
    Engine::GameObject& object = rect.GetGameObject();
    if (!object.GetComponent<UIGradient>()) object.AddComponent<UIGradient>();
    auto* keeper = object.GetComponent<PanelGradient>();
    if (!keeper) keeper = &object.AddComponent<PanelGradient>();
    keeper->SetColors(top, bottom);
}

// Adds a new UiTweener on every call, so one object can carry several, one for each clip. The
// order of the calls for a player matters: SettlePanel plays a clip by its index, and a tweener
// added earlier would shift it. The descriptions in one list belong to the same clip.
UiTweener& ScreenKit::AddTweener(Engine::GameObject& owner, UiTweenerComponent& player, AnimType type,
                                 std::initializer_list<UiAnimTweenObj> descriptions) {
    auto& tweener = owner.AddComponent<UiTweener>();
    tweener.SetAnimType(type);
    for (const UiAnimTweenObj& d : descriptions) tweener.AddAnimTweenObj(d);
    player.AddTweener(tweener);
    return tweener;
}

// One number is spread over x, y and z, so the scale is uniform and a rect with uneven scale would
// lose its proportions.
UiAnimTweenObj ScreenKit::ScaleTo(Engine::RectTransform& rect, float from, float to, float seconds,
                                  Engine::AnimationCurve curve) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Kind::Scale)
        .SetRect(rect)
        .SetStartValue(glm::vec3(from))
        .SetEndValue(glm::vec3(to))
        .SetTime(seconds)
        .SetAnimCurveType(std::move(curve));
}

// Positions are anchored ones, relative to the rect's anchor, and z is held at 0. Both ends are
// given outright, so the move does not depend on where the rect stands when it starts.
UiAnimTweenObj ScreenKit::MoveTo(Engine::RectTransform& rect, glm::vec2 from, glm::vec2 to, float seconds,
                                 Engine::AnimationCurve curve) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Kind::MoveToAnchoredPosition)
        .SetRect(rect)
        .SetStartValue({from, 0})
        .SetEndValue({to, 0})
        .SetTime(seconds)
        .SetAnimCurveType(std::move(curve));
}

// Turns about z alone, in degrees; x and y are written as 0 at both ends.
UiAnimTweenObj ScreenKit::RotateTo(Engine::RectTransform& rect, float fromDegrees, float toDegrees,
                                   float seconds, Engine::AnimationCurve curve) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Kind::Rotate)
        .SetRect(rect)
        .SetStartValue({0, 0, fromDegrees})
        .SetEndValue({0, 0, toDegrees})
        .SetTime(seconds)
        .SetAnimCurveType(std::move(curve));
}

// Fades through a CanvasGroup rather than the graphic's colour, so the children fade along with
// the rect. SettlePanelLayout adds the group to its window before describing the fade.
UiAnimTweenObj ScreenKit::FadeTo(Engine::RectTransform& rect, float from, float to, float seconds,
                                 Engine::AnimationCurve curve) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Kind::CanvasGroup)
        .SetRect(rect)
        .SetStartAlpha(from)
        .SetEndAlpha(to)
        .SetTime(seconds)
        .SetAnimCurveType(std::move(curve));
}

// The picture is white so that the gradient alone gives the colour. `rect` should not carry a
// ButtonController yet, as one is added here without a lookup.
ButtonController& ScreenKit::PressableButton(Engine::RectTransform& rect, Engine::SpriteId base, int px,
                                             const glm::vec4& top, const glm::vec4& bottom) {
    UiLayout::Picture(rect, base, px, kWhite);
    Gradient(rect, top, bottom);
    Engine::GameObject& object = rect.GetGameObject();
    auto& button = object.AddComponent<ButtonController>();
    Engine::ColorBlock colors;
    // A press darkens the button to 90%. Disabled stays white, so a button switched off after a
    // choice keeps its look instead of turning grey.
    colors.pressed = {0.9f, 0.9f, 0.9f, 1.0f};
    colors.highlighted = kWhite;
    colors.disabled = kWhite;
    button.SetColors(colors);

    auto& player = object.AddComponent<UiTweenerComponent>();
    // The two clips mirror each other: 1 to 0.92 in 0.08 s on press, then 0.92 back to 1 in 0.3 s
    // with a slight overshoot. Changing 0.92 in one alone would make the scale jump on release.
    AddTweener(object, player, AnimType::Pressed, {ScaleTo(rect, 1.0f, 0.92f, 0.08f, EaseOut())});
    AddTweener(object, player, AnimType::Normal, {ScaleTo(rect, 0.92f, 1.0f, 0.3f, BackOut(1.05f))});
    // The link from button to animation: state changes reach the player, which holds one clip for
    // Pressed and one for Normal. Without this listener the clips would be registered but not
    // started by the button.
    button.ChangeButtonStateEvent().AddListener(player);
    return button;
}

ButtonController& ScreenKit::IconButton(Engine::RectTransform& parent, const char* name,
                                        Engine::SpriteId icon, glm::vec2 position, glm::vec2 anchor,
                                        const glm::vec4& top, const glm::vec4& bottom, float size) {
    auto& rect = UiLayout::Box(name, parent, glm::vec2(size), position, anchor);
    auto& button = PressableButton(rect, Engine::SpriteId::IconButton, static_cast<int>(size), top, bottom);
    // The icon takes 56% of the button and sits slightly above the centre: for the default 124
    // that is a box of 69.44, raised by 3.72, with a picture size cut to 69.
    auto& glyph = UiLayout::Box("Icon", rect, glm::vec2(size * 0.56f), {0, size * 0.03f});
    // The icon is no raycast target, so touches on it go to the button beneath.
    UiLayout::Picture(glyph, icon, static_cast<int>(size * 0.56f), kWhite).SetRaycastTarget(false);
    return button;
}

ButtonController& ScreenKit::LabelButton(Engine::RectTransform& parent, const char* name,
                                         std::u8string_view label, glm::vec2 size, glm::vec2 position,
                                         const glm::vec4& top, const glm::vec4& bottom, float fontSize) {
    auto& rect = UiLayout::Box(name, parent, size, position);
    auto& button = PressableButton(rect, Engine::SpriteId::Button, static_cast<int>(size.y), top, bottom);
    // The label is inset by 40 across and 20 down and raised by 8: a 720 by 170 button gets a 680
    // by 150 label. The child's name matters, since SettlePanelLayout finds it as "Label" to move
    // it.
    UiLayout::Label(UiLayout::Box("Label", rect, {size.x - 40, size.y - 20}, {0, 8}), label, fontSize, kWhite,
                    true, true);
    return button;
}
