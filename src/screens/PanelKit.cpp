/*
 * Builds pressable buttons and a window's show and hide animations for panel layouts. The press
 * effect and the window motion follow one pattern: put a UiTweenerComponent on the object,
 * register tweens with it by AnimType, then add it as a listener to the event that plays them.
 * CloseButton builds on ColouredButton and that on Pressable, so the three share one press effect.
 */
#include "screens/PanelKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonController.h"
#include "ui/UiLayout.h"
#include "ui/UiPanelBase.h"
#include "ui/UiTweener.h"
#include "ui/UiTweenerComponent.h"

using Engine::AnimationCurve;
using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiLayout;
using Quillmont::Core::Ui::UiTweener;
using Quillmont::Core::Ui::UiTweenerComponent;
using Kind = UiTweener::TweenAnimType;

ButtonController& PanelKit::Pressable(Engine::RectTransform& rect) {
    Engine::GameObject& object = rect.GetGameObject();
    auto& button = object.AddComponent<ButtonController>();
    Engine::ColorBlock colors;
    colors.pressed = {0.92f, 0.92f, 0.92f, 1.0f};
    colors.highlighted = kWhite;
    colors.disabled = kWhite;  // a guarded button greys nothing while its screen leaves
    button.SetColors(colors);
    auto& player = object.AddComponent<UiTweenerComponent>();
    // The squash takes 0.08 s and the return 0.3 s, so the button answers a touch at once and
    // settles more slowly.
    AddTweener(object, player, AnimType::Pressed, {ScaleTo(rect, 1.0f, 0.92f, 0.08f, EaseOut())});
    AddTweener(object, player, AnimType::Normal, {ScaleTo(rect, 0.92f, 1.0f, 0.3f, BackOut(1.05f))});
    button.ChangeButtonStateEvent().AddListener(player);
    return button;
}

ButtonController& PanelKit::ColouredButton(Engine::RectTransform& rect, Engine::SpriteId base, int px,
                                           const glm::vec4& color) {
    UiLayout::Picture(rect, base, px, color);
    return Pressable(rect);
}

ButtonController& PanelKit::CloseButton(Engine::RectTransform& parent, glm::vec2 position) {
    auto& rect = UiLayout::Box("Close", parent, {112, 112}, position);
    ButtonController& close = ColouredButton(rect, Engine::SpriteId::IconButton, 112, kRose);
    auto& cross = UiLayout::Box("Icon", rect, {56, 56}, {0, 4});
    // The cross takes no raycasts, so touches on it land on the button's base beneath.
    UiLayout::Picture(cross, Engine::SpriteId::Cross, 56, kWhite).SetRaycastTarget(false);
    return close;
}

// The root must already hold its panel component, because the player is hooked to the show and
// hide event only if GetComponent finds one. With restY 0 and awayY -1500, show moves the window
// from y -1500 to 0 in 0.55 s while the dim's alpha goes from 0 to 0.35 in 0.3 s.
void PanelKit::WindowShowHide(Engine::GameObject& root, Engine::RectTransform& window,
                              Engine::RectTransform& dim, float restY, float awayY) {
    auto& player = root.AddComponent<UiTweenerComponent>();
    auto move = [&](float from, float to, float seconds, AnimationCurve curve) {
        return UiAnimTweenObj()
            .SetTweenAnimType(Kind::MoveToAnchoredPosition)
            .SetRect(window)
            .SetStartValue({0, from, 0})
            .SetEndValue({0, to, 0})
            .SetTime(seconds)
            .SetAnimCurveType(std::move(curve));
    };
    // Both ends carry kDim's red, green and blue, so only the alpha changes.
    auto fade = [&](float from, float to, float seconds) {
        return UiAnimTweenObj()
            .SetTweenAnimType(Kind::Color)
            .SetRect(dim)
            .SetStartColor({kDim.r, kDim.g, kDim.b, from})
            .SetEndColor({kDim.r, kDim.g, kDim.b, to})
            .SetTime(seconds)
            .SetAnimCurveType(EaseOut());
    };
    AddTweener(root, player, AnimType::Show, {move(awayY, restY, 0.55f, BackOut()), fade(0, kDim.a, 0.3f)});
    // Both tweens last 0.35 s, so the window and the dim finish together.
    AddTweener(root, player, AnimType::Hide, {move(restY, awayY, 0.35f, EaseIn()), fade(kDim.a, 0, 0.35f)});
    if (auto* panel = root.GetComponent<Quillmont::Core::Ui::UiPanelBase>())
        panel->ShowHideEvent().AddListener(player);
}
