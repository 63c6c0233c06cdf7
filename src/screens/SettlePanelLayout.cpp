/*
 * Builds the level-complete panel in code when its scene is created. Register hands Build to the
 * scene manager; Build makes the canvas and the SettlePanel, then the dim, the window and its
 * contents, and fills the panel's public handles as the pieces appear. SettlePanel works through
 * those handles, so a piece left unassigned is skipped there. The window's clips come last, on one
 * player that both the panel's show/hide event and SettlePanel itself use.
 */
#include "screens/SettlePanelLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenKit.h"
#include "screens/SettlePanel.h"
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
using K = ScreenKit;

// Where the window rests. The native advert's box is derived from this and the size: -20 - 1080 /
// 2 - 150 = -710, so changing either one moves the advert along with the card.
constexpr glm::vec2 kWindowAt{0, -20};
constexpr glm::vec2 kWindowSize{920, 1080};
// The starting point of Show and the end of Hide. The window is also built here, so it does not
// flash at rest before the first show.
constexpr glm::vec2 kWindowAway{0, -1600};
// Same colour as kDimOn with alpha 0, so the fade changes the opacity and not the tint.
constexpr glm::vec4 kDimOff{0.22f, 0.16f, 0.32f, 0.0f};
constexpr glm::vec4 kDimOn{0.22f, 0.16f, 0.32f, 0.45f};

// Describes a fade of the backdrop's own colour. It works on the graphic and not on a CanvasGroup,
// so the dim runs apart from the window's fade.
UiAnimTweenObj Dim(RectTransform& dim, const glm::vec4& from, const glm::vec4& to, float seconds) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Quillmont::Core::Ui::UiTweener::TweenAnimType::Color)
        .SetRect(dim)
        .SetStartColor(from)
        .SetEndColor(to)
        .SetTime(seconds)
        .SetAnimCurveType(K::EaseOut());
}

void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::SettlePanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(20);  // over the in-level panel
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<SettlePanel>();
    // For callbacks that a button keeps: they reach the panel through this handle and do nothing
    // once it is gone.
    Handle<SettlePanel> self(panel);

    auto& content = UiLayout::Stretched("Content", root);
    // Everything visible hangs under this object, which starts switched off. SettlePanel waits for
    // it to become active before placing the native advert, and switches it off itself when hidden
    // after a choice.
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());
    auto& dim = UiLayout::Stretched("Dim", content);
    dim.GetGameObject().AddComponent<Image>().SetColor(kDimOff);  // takes every touch off the table
    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    auto& window = UiLayout::Box("Window", safe, kWindowSize, kWindowAway);
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper);
    // The window's FadeTo clips below work on this group, taking the ribbon, gem and buttons
    // along.
    window.GetGameObject().AddComponent<CanvasGroup>();

    auto& ribbon = UiLayout::Box("Ribbon", window, {700, 160}, {0, 10}, {0.5f, 1});
    UiLayout::Picture(ribbon, SpriteId::Button, 160, K::kWhite).SetRaycastTarget(false);
    K::Gradient(ribbon, K::kRoseTop, K::kRoseBottom);
    UiLayout::Label(UiLayout::Box("Title", ribbon, {660, 140}, {0, 8}), u8"恭喜过关!", 78, K::kWhite, true,
                    true);
    // Each entry is x, y and size. The sign of x picks the tilt, so the left star swings to 14
    // degrees and the right one to -14, and the yoyo loop brings them back without end.
    for (auto [x, y, size] : {std::tuple{-330.0f, 60.0f, 110.0f}, std::tuple{330.0f, 70.0f, 90.0f}}) {
        auto& star = UiLayout::Box("Star", ribbon, glm::vec2(size), {x, y});
        UiLayout::Picture(star, SpriteId::Star, static_cast<int>(size), {1, 0.88f, 0.4f, 1})
            .SetRaycastTarget(false);
        Tweens::LocalRotation(star.GetTransform(), glm::vec3(0, 0, x < 0 ? 14.0f : -14.0f), 1.2f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }

    // The reward: a gem over a warm glow with the amount on a badge; the crystals fly from here.
    auto& glow = UiLayout::Box("Glow", window, {640, 640}, {0, 250});
    UiLayout::Picture(glow, SpriteId::Glow, 256, {1, 0.86f, 0.45f, 0.8f}).SetRaycastTarget(false);
    // Grows to 1.1 in 1.4 s and shrinks back in the same time, so a full pulse lasts 2.8 s.
    Tweens::LocalScale(glow.GetTransform(), 1.1f, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    auto& gem = UiLayout::Box("Gem", window, {300, 300}, {0, 270});
    UiLayout::Picture(gem, SpriteId::GemGold, 300, K::kWhite).SetRaycastTarget(false);
    // Pay spawns the crystals from this object; without it no crystals are spawned.
    panel.objCoins = Handle<GameObject>(gem.GetGameObject());
    auto& badge = UiLayout::Box("Badge", window, {230, 96}, {0, 85});
    UiLayout::Picture(badge, SpriteId::Pill, 96, K::kWhite).SetRaycastTarget(false);
    K::Gradient(badge, K::kOrangeTop, K::kOrangeBottom);
    // The text is made once, from the amount at build time: the default 10 gives "+10". Pay reads
    // rewardCoinCounts when it pays, so changing the field later alters the payout but not this
    // badge. The digits are plain ASCII, so viewing their bytes as char8_t keeps them intact.
    UiLayout::Label(UiLayout::Box("Amount", badge, {230, 96}, {0, 3}),
                    u8"+" + std::u8string(reinterpret_cast<const char8_t*>(
                                std::to_string(panel.rewardCoinCounts).c_str())),
                    56, K::kWhite, true, true);
    UiLayout::Label(UiLayout::Box("Message", window, {800, 100}, {0, -30}), u8"五倍宝石等你来拿!", 46,
                    {0.5f, 0.43f, 0.6f, 1}, false);

    // The five-fold button behind an advert, and the free one of the first settle, in one place.
    auto& advert = K::LabelButton(window, "Five Fold", u8"领取 ×5", {720, 170}, {0, -200}, K::kVioletTop,
                                  K::kVioletBottom, 64);
    advert.SetButtonType(ButtonController::ButtonType::Ads);
    auto& advertRect = *advert.GetComponent<RectTransform>();
    // Moves the label 50 to the right to make room for the camera icon at -230. It is found by the
    // name LabelButton gives it; if that name changes, the label stays centred.
    if (Transform* label = advertRect.GetTransform().Find("Label"))
        label->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({50, 8});
    auto& camera = UiLayout::Box("Camera", advertRect, {96, 96}, {-230, 8});
    UiLayout::Picture(camera, SpriteId::VideoCamera, 96, K::kWhite).SetRaycastTarget(false);
    // Tells the button which object is its advert icon.
    advert.SetAdsIcon(&camera.GetGameObject());
    panel.buttonController = Handle<ButtonController>(advert);

    auto& first = K::LabelButton(window, "Free Five Fold", u8"免费领取 ×5", {720, 170}, {0, -250},
                                 K::kOrangeTop, K::kOrangeBottom, 64);
    auto& firstRect = *first.GetComponent<RectTransform>();
    auto& pulse = first.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(first.GetGameObject(), pulse, AnimType::Show,
                  {K::ScaleTo(firstRect, 1.0f, 1.06f, 0.6f, K::EaseInOut())
                       .SetNeedLoop(true)
                       .SetLoopTweenType(LoopType::Yoyo)});
    // The free button gets no logic here. InitTask binds it on a first settle and otherwise hides
    // it, so the two reward buttons are not shown together.
    panel.firstButtonController = Handle<ButtonController>(first);
    Tweens::LocalScale(firstRect.GetTransform(), 1.05f, 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    auto& noThanks = UiLayout::Box("No Thanks", window, {400, 100}, {0, -375});
    Image& noThanksImage = noThanks.GetGameObject().AddComponent<Image>();
    // Invisible from the start, yet the image is needed: it is the button's touch area, and
    // InitTask turns its raycasts off and later on again.
    noThanksImage.SetColor({1, 1, 1, 0});
    auto& skip = noThanks.GetGameObject().AddComponent<ButtonController>();
    // No transition of its own, which leaves the image's colour to the fade in InitTask.
    skip.SetTransition(SelectableTransition::None);
    UiLayout::Label(UiLayout::Stretched("Label", noThanks), u8"不了，谢谢", 46, {0.55f, 0.48f, 0.66f, 1},
                    false);
    // InitTask looks for this group to hide the label and fade it in. Without it the text would be
    // readable before the button can be pressed.
    noThanks.GetGameObject().AddComponent<CanvasGroup>();
    skip.SetButtonLogic([self] {
        if (SettlePanel* p = self.Get()) p->Skip();
    });
    panel.skipButtonController = Handle<ButtonController>(skip);
    panel.skipButton = Handle<Image>(noThanksImage);

    // The native advert goes under the card, where the card rests: the overlay places it once, as
    // the panel opens, while the card is still springing up.
    panel.nativeRect = Handle<RectTransform>(
        UiLayout::Box("Native", safe, {820, 220}, {0, kWindowAt.y - kWindowSize.y / 2 - 150}));

    // Show: the window springs up over a dimming backdrop. Hide sends it down; clip 2 (after the
    // five-fold reward) pops it away.
    auto& player = rootObject.AddComponent<UiTweenerComponent>();
    // The window rises 1580 units in 0.6 s and passes its resting place before settling, while the
    // fade and the dim finish sooner, at 0.25 s and 0.3 s.
    K::AddTweener(rootObject, player, AnimType::Show,
                  {K::MoveTo(window, kWindowAway, kWindowAt, 0.6f, K::BackOut(1.1f)),
                   K::FadeTo(window, 0, 1, 0.25f, K::EaseOut()).SetChangeInteractable(true),
                   Dim(dim, kDimOff, kDimOn, 0.3f)});
    // Ends where Show begins: same positions and colours, swapped. Keep the pairs matched, or the
    // window or the dim will jump when the clip starts.
    K::AddTweener(rootObject, player, AnimType::Hide,
                  {K::MoveTo(window, kWindowAt, kWindowAway, 0.4f, K::EaseIn()),
                   K::FadeTo(window, 1, 0, 0.4f, K::EaseIn()), Dim(dim, kDimOn, kDimOff, 0.4f)});
    // The third tweener added to this player, hence index 2, which is what kClipFiveFold names.
    // Adding another one before it would make the five-fold reward play the wrong clip. The window
    // shrinks in place instead of dropping.
    K::AddTweener(rootObject, player, AnimType::None,
                  {K::ScaleTo(window, 1.0f, 0.0f, 0.45f, K::EaseIn()),
                   K::FadeTo(window, 1, 0, 0.45f, K::EaseIn()), Dim(dim, kDimOn, kDimOff, 0.45f)});
    // The same player is reached in two ways: SettlePanel plays the closing clips on it directly
    // after a choice, and the panel's show/hide event drives it otherwise.
    panel.animation = Handle<UiTweenerComponent>(player);
    panel.ShowHideEvent().AddListener(player);
}

}  // namespace

// Must run before the scene is asked for. It only stores the builder; no objects are made until
// the scene manager calls it.
void SettlePanelLayout::Register() {
    SceneManager::Register(Game::GameScenes::SettlePanel, [](Scene&) { Build(); });
}
