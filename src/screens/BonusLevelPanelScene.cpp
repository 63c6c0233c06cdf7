/*
 * Builds the bonus offer's object tree in code: canvas, dimmed backdrop, window with title,
 * offered item, accept buttons and skip link. Register ties Build to the scene name, so the tree
 * is made when that scene loads. Build adds the panel component first and fills its handles as
 * each part comes into being; the panel reaches the parts through them. Looping tweens keep the
 * decorations moving, while the clips on the root's player carry the window in, out, and away on
 * accept.
 */
#include "screens/BonusLevelPanelScene.h"

#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BonusLevelPanel.h"
#include "screens/PanelKit.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/SafeArea.h"
#include "ui/UiLayout.h"
#include "ui/UiTweener.h"
#include "ui/UiTweenerComponent.h"

namespace {

using namespace Engine;
using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiLayout;
using Quillmont::Core::Ui::UiTweenerComponent;
using K = PanelKit;

// The window's resting place and its hiding place 1670 units lower; the clips move it between the
// two, and Build starts it in the lower one.
constexpr glm::vec2 kWindowAt{0, -30};
constexpr glm::vec2 kWindowAway{0, -1700};
// Both dims share one colour and differ in alpha alone, 0 to 0.45, so the backdrop fades without
// passing through another tint.
constexpr glm::vec4 kDimOff{0.22f, 0.16f, 0.32f, 0.0f};
constexpr glm::vec4 kDimOn{0.22f, 0.16f, 0.32f, 0.45f};
constexpr glm::vec4 kSunbeam{1.0f, 0.93f, 0.7f, 0.55f};

UiAnimTweenObj Dim(RectTransform& dim, const glm::vec4& from, const glm::vec4& to, float seconds) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Quillmont::Core::Ui::UiTweener::TweenAnimType::Color)
        .SetRect(dim)
        .SetStartColor(from)
        .SetEndColor(to)
        .SetTime(seconds)
        .SetAnimCurveType(K::EaseOut());
}

// A label button with a picture to the left of its label.
ButtonController& IconLabelButton(RectTransform& parent, const char* name, std::u8string_view label,
                                  SpriteId picture, const glm::vec4& top, const glm::vec4& bottom) {
    auto& button = K::LabelButton(parent, name, label, {700, 172}, {0, -330}, top, bottom, 66);
    auto& rect = *button.GetComponent<RectTransform>();
    // The label makes room for the picture: it moves 50 to the right, while the picture sits at
    // -225 in a button that reaches from -350 to 350. The child is found by the name Label;
    // without one the shift is skipped.
    if (Transform* text = rect.GetTransform().Find("Label"))
        text->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({50, 8});
    auto& glyph = UiLayout::Box("Picture", rect, {100, 100}, {-225, 8});
    UiLayout::Picture(glyph, picture, 100, K::kWhite).SetRaycastTarget(false);
    // The camera marks the advert button, so its picture is registered as the ads icon; the star
    // of the free button stays plain decoration.
    if (picture == SpriteId::VideoCamera) button.SetAdsIcon(&glyph.GetGameObject());
    return button;
}

void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::BonusLevelPanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<BonusLevelPanel>();
    // The skip callback below keeps this handle instead of a reference, so a click after the panel
    // has gone finds null and does nothing.
    Handle<BonusLevelPanel> self(panel);

    auto& content = UiLayout::Stretched("Content", root);
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());
    auto& dim = UiLayout::Stretched("Dim", content);
    dim.GetGameObject().AddComponent<Image>().SetColor(kDimOff);  // takes every touch off the table
    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    auto& window = UiLayout::Box("Window", safe, {920, 1100}, kWindowAway);
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper);
    window.GetGameObject().AddComponent<CanvasGroup>();

    // The ribbon with the offer's title, and two stars rocking on it.
    auto& ribbon = UiLayout::Box("Ribbon", window, {720, 160}, {0, 10}, {0.5f, 1});
    UiLayout::Picture(ribbon, SpriteId::Button, 160, K::kWhite).SetRaycastTarget(false);
    K::Gradient(ribbon, K::kVioletTop, K::kVioletBottom);
    Text& title = UiLayout::Label(UiLayout::Box("Title", ribbon, {660, 140}, {0, 8}), u8"奖励关卡", 78,
                                  K::kWhite, true, true);
    panel.title = Handle<Text>(title);
    // x, y and size of each star. The sign of x picks the direction of the swing, 14 degrees for
    // the left star and -14 for the right, so the two mirror each other.
    for (auto [x, y, size] : {std::tuple{-340.0f, 60.0f, 110.0f}, std::tuple{340.0f, 70.0f, 90.0f}}) {
        auto& star = UiLayout::Box("Star", ribbon, glm::vec2(size), {x, y});
        UiLayout::Picture(star, SpriteId::Star, static_cast<int>(size), K::kGold).SetRaycastTarget(false);
        Tweens::LocalRotation(star.GetTransform(), glm::vec3(0, 0, x < 0 ? 14.0f : -14.0f), 1.2f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }

    // The offered pop-it on a turning sunburst and a breathing glow: it spins on a turntable.
    auto& stage = UiLayout::Box("Stage", window, {660, 660}, {0, 160});
    auto& glow = UiLayout::Box("Glow", stage, {660, 660});
    UiLayout::Picture(glow, SpriteId::Glow, 256, {1.0f, 0.84f, 0.6f, 0.85f}).SetRaycastTarget(false);
    Tweens::LocalScale(glow.GetTransform(), 1.08f, 1.3f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    auto& burst = UiLayout::Box("Sunburst", stage, {600, 600});
    UiLayout::Picture(burst, SpriteId::Badge, 320, kSunbeam).SetRaycastTarget(false);
    // A full turn of 360 degrees ends at the angle it began with, so Restart shows no jump, and
    // the linear ease keeps the speed even across the seam.
    Tweens::LocalRotation(burst.GetTransform(), glm::vec3(0, 0, -360.0f), 14.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    auto& turntable = UiLayout::Box("Turntable", stage, {380, 76}, {0, -215});
    UiLayout::Picture(turntable, SpriteId::Pill, 76, {0.64f, 0.56f, 0.94f, 0.55f}).SetRaycastTarget(false);
    auto& iconRect = UiLayout::Box("Icon", stage, {400, 400}, {0, 10});
    Image& icon = UiLayout::Picture(iconRect, SpriteId::Star, 440, K::kRose);
    icon.SetRaycastTarget(false);
    panel.adItemImage = Handle<Image>(icon);
    // Clip 0: the pop-it bounces in and keeps rocking on its turntable.
    auto& iconPlayer = iconRect.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(iconRect.GetGameObject(), iconPlayer, AnimType::Show,
                  {K::ScaleTo(iconRect, 0.2f, 1.0f, 0.6f, K::BackOut(1.4f)),
                   K::RotateTo(iconRect, -25.0f, 0.0f, 0.7f, K::BackOut(1.6f))});
    panel.adItemAnimation = Handle<UiTweenerComponent>(iconPlayer);
    // Moves only the height, while the clip above drives scale and rotation; the two can run
    // together without writing the same value.
    Tweens::LocalPositionY(iconRect.GetTransform(), 36.0f, 1.1f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    UiLayout::Label(UiLayout::Box("Message", window, {820, 100}, {0, -200}), u8"转一转，戳一戳，尽情解压!",
                    48, K::kSoftPlum, false);

    // Accept behind an advert, and the free accept of the first offer, in one place.
    auto& advert = IconLabelButton(window, "Play Bonus", u8"开始挑战", SpriteId::VideoCamera, K::kVioletTop,
                                   K::kVioletBottom);
    advert.SetButtonType(ButtonController::ButtonType::Ads);
    panel.buttonController = Handle<ButtonController>(advert);
    // Lies exactly over the advert button, since IconLabelButton gives both the same place and
    // size, so the panel has to show just one of them at a time.
    auto& free =
        IconLabelButton(window, "Free Bonus", u8"免费挑战", SpriteId::Star, K::kOrangeTop, K::kOrangeBottom);
    Tweens::LocalScale(free.GetTransform(), 1.05f, 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    panel.firstButtonController = Handle<ButtonController>(free);

    auto& noThanks = UiLayout::Box("No Thanks", window, {400, 100}, {0, -460});
    noThanks.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // the touch area
    auto& skip = noThanks.GetGameObject().AddComponent<ButtonController>();
    skip.SetTransition(SelectableTransition::None);
    Text& skipText =
        UiLayout::Label(UiLayout::Stretched("Label", noThanks), u8"不了，谢谢", 46, K::kSoftPlum, false);
    skip.SetButtonLogic([self] {
        if (BonusLevelPanel* p = self.Get()) p->Skip();
    });
    panel.skipButtonController = Handle<ButtonController>(skip);
    panel.skipButton = Handle<Text>(skipText);

    // Show: the window springs up over a dimming backdrop; Hide sends it down; clip 2 (accepting)
    // zooms the pop-it at the player and pops the window away.
    auto& player = rootObject.AddComponent<UiTweenerComponent>();
    // Clips are numbered in the order they are added: Show is 0, Hide 1 and the accepting clip 2.
    // That last one has the type None, so inserting a clip before it would shift the number it is
    // known by.
    K::AddTweener(rootObject, player, AnimType::Show,
                  {K::MoveTo(window, kWindowAway, kWindowAt, 0.6f, K::BackOut(1.1f)),
                   K::FadeTo(window, 0, 1, 0.25f, K::EaseOut()).SetChangeInteractable(true),
                   Dim(dim, kDimOff, kDimOn, 0.3f)});
    // Starts from the very values Show ends with, place, alpha and dim, so the window leaves
    // without a jump.
    K::AddTweener(rootObject, player, AnimType::Hide,
                  {K::MoveTo(window, kWindowAt, kWindowAway, 0.4f, K::EaseIn()),
                   K::FadeTo(window, 1, 0, 0.4f, K::EaseIn()), Dim(dim, kDimOn, kDimOff, 0.4f)});
    // The stage is a child of the window, so their scales multiply: the item swells by 1.35
    // against its window while the window itself shrinks to 0.
    K::AddTweener(rootObject, player, AnimType::None,
                  {K::ScaleTo(stage, 1.0f, 1.35f, 0.5f, K::BackOut(1.3f)),
                   K::ScaleTo(window, 1.0f, 0.0f, 0.6f, K::EaseIn()),
                   K::FadeTo(window, 1, 0, 0.6f, K::EaseIn()), Dim(dim, kDimOn, kDimOff, 0.6f)});
    panel.animation = Handle<UiTweenerComponent>(player);
    panel.ShowHideEvent().AddListener(player);
}

}  // namespace

void BonusLevelPanelScene::Register() {
    // The lambda runs on load and ignores the Scene it is given, because Build creates its objects
    // through the current Runtime.
    SceneManager::Register(Game::GameScenes::BonusLevelPanel, [](Scene&) { Build(); });
}
