/*
 * Builds the single-reward pop-up in code: a canvas with the panel component, a dimmed backdrop, a
 * crystal counter and a window holding the skin, the accept button and the no-thanks button.
 * Register ties this builder to the scene name, so the tree is made when that scene is loaded.
 * Build creates the pieces, passes the ones that change at run time to the panel through SetParts,
 * and leaves the slide of the window and the backdrop to the shared kit.
 */
#include "screens/SingleRewardPanelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PanelKit.h"
#include "screens/SingleRewardPanel.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/SafeArea.h"
#include "ui/UiLayout.h"

namespace {

using namespace Engine;
using K = PanelKit;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiLayout;

// The window's two heights: it travels 1560 units between -1600 and -40.
constexpr float kWindowRestY = -40.0f;
constexpr float kWindowAwayY = -1600.0f;

void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::SingleRewardPanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<SingleRewardPanel>();

    auto& content = UiLayout::Stretched("Content", root);
    // Content starts inactive and is given to the panel as its dummy; everything visible hangs
    // below it.
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());
    auto& dim = UiLayout::Stretched("Dim", content);
    // Starts with alpha 0, so the backdrop does not darken anything until WindowShowHide, which
    // receives it below, takes over. It lies outside the safe area to cover the full screen.
    dim.GetGameObject().AddComponent<Image>().SetColor({K::kDim.r, K::kDim.g, K::kDim.b, 0});
    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    // The crystal counter at the top, where flying crystals land.
    auto& moneyRect = UiLayout::Box("Money", safe, {300, 104}, {-190, -80}, {1, 1});
    UiLayout::Picture(moneyRect, SpriteId::Pill, 104, {1, 1, 1, 0.92f}).SetRaycastTarget(false);
    auto& gem = UiLayout::Box("Gem", moneyRect, {120, 120}, {-130, 4});
    Image& moneyImage = UiLayout::Picture(gem, SpriteId::GemCyan, 120, K::kWhite);
    moneyImage.SetRaycastTarget(false);
    // The zero is a placeholder that the panel's Init replaces with the player's crystals.
    Text& money =
        UiLayout::Label(UiLayout::Box("Count", moneyRect, {190, 104}, {38, 0}), u8"0", 50, K::kPlum, true);

    // Created at the away height, matching the start of the slide that brings it in.
    auto& window = UiLayout::Box("Window", safe, {900, 1120}, {0, kWindowAwayY});
    // The window itself catches touches, unlike the decorations on it, which let them pass to what
    // lies beneath.
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper).SetRaycastTarget(true);
    auto& ribbon = UiLayout::Box("Title", window, {520, 124}, {0, 555});
    UiLayout::Picture(ribbon, SpriteId::Pill, 124, K::kRose).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", ribbon, {500, 110}, {0, 4}), u8"新皮肤", 64, K::kWhite, true,
                    true);

    // The skin on a slowly turning glow.
    auto& glow = UiLayout::Box("Glow", window, {620, 620}, {0, 170});
    UiLayout::Picture(glow, SpriteId::Glow, 256, {1.0f, 0.9f, 0.55f, 0.7f}).SetRaycastTarget(false);
    // The glow pulses rather than turns: it scales to 1.08 in 1.2 seconds, then back, and -1
    // repeats this without end.
    Tweens::LocalScale(glow.GetTransform(), 1.08f, 1.2f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    auto& iconRect = UiLayout::Box("Skin", window, {420, 420}, {0, 170});
    // Left without a texture here; Init loads the offered skin's icon and sets its tilt and scale.
    Image& icon = iconRect.GetGameObject().AddComponent<Image>();
    icon.SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Message", window, {780, 100}, {0, -120}), u8"看一段广告，免费解锁", 46,
                    K::kSoftPlum, false);

    auto& acceptRect = UiLayout::Box("Accept", window, {640, 164}, {0, -290});
    ButtonController& accept = K::ColouredButton(acceptRect, SpriteId::Button, 164, K::kViolet);
    auto& camera = UiLayout::Box("Camera", acceptRect, {96, 96}, {-170, 8});
    UiLayout::Picture(camera, SpriteId::VideoCamera, 96, K::kWhite).SetRaycastTarget(false);
    // Hands the camera picture to the button as the icon for its advert mode, which Init switches
    // on.
    accept.SetAdsIcon(&camera.GetGameObject());
    UiLayout::Label(UiLayout::Box("Label", acceptRect, {380, 140}, {60, 8}), u8"免费领取", 62, K::kWhite,
                    true, true);

    auto& skipRect = UiLayout::Box("No Thanks", window, {360, 90}, {0, -450});
    skipRect.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // the touch area
    auto& skip = skipRect.GetGameObject().AddComponent<ButtonController>();
    skip.SetTransition(SelectableTransition::None);
    UiLayout::Label(UiLayout::Stretched("Label", skipRect), u8"不了，谢谢", 44, K::kSoftPlum, false);

    // The order must match the fields of Parts. Swapping the two images or the two buttons would
    // still compile, but would wire them to the wrong roles.
    panel.SetParts({&moneyImage, &money, &icon, &accept, &skip});
    K::WindowShowHide(rootObject, window, dim, kWindowRestY, kWindowAwayY);
}

}  // namespace

void SingleRewardPanelScene::Register() {
    // Must run before the scene is first requested by name; the Scene argument is unused because
    // Build creates its own root.
    SceneManager::Register(Game::GameScenes::SingleRewardPanel, [](Scene&) { Build(); });
}
