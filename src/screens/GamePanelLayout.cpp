/*
 * Builds the in-level HUD in code as one tree of game objects and gives GamePanel handles to the
 * parts it drives. Register stores a builder under the scene name; when that runs, Build makes the
 * root with its canvas and panel, adds a switched-off child that holds the visible parts, and
 * calls the helpers for the settings, progress bar and combo banners. The panel has to exist
 * first, because the helpers write into its handles. Buttons call back into it through Bind, while
 * motion is stored as clips on tweener players for the panel to start. Clips on the root's player
 * are numbered by the order they are added, which must agree with the kClip constants in
 * GamePanel.
 */
#include "screens/GamePanelLayout.h"

#include "core/SimpleEvent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BonusLevelProgress.h"
#include "screens/GamePanel.h"
#include "screens/ScreenKit.h"
#include "screens/SettingsButton.h"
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
using Quillmont::Core::Ui::UiLayout;
using Quillmont::Core::Ui::UiTweenerComponent;
using K = ScreenKit;

// Shared height of the top row, measured down from the top edge: the level label, the crystal pill
// and the settings button line up on it.
constexpr float kBarY = -70.0f;
constexpr glm::vec2 kCoinsAt{190, kBarY};
// With the 280 wide pill centred here, its right end is at -260 + 140 = -120, well past the left
// edge. The pill is also created at this spot, so the first Show slides it in without a jump.
constexpr glm::vec2 kCoinsAway{-260, kBarY};
constexpr glm::vec2 kSettingsAt{-100, kBarY};
// At y = -70 - 170 = -240 the 124 high button leaves 170 - 124 = 46 units below the settings
// button.
constexpr glm::vec2 kCustomizeAt{-100, kBarY - 170};
constexpr glm::vec2 kTipAt{0, 250};

// Connects a button to a GamePanel method without tying the button's life to the panel's. The
// stored logic keeps a handle instead of the reference, looks the panel up at the time of the
// press, and does nothing if it is gone.
template <class F>
void Bind(GamePanel& owner, ButtonController& button, F call) {
    Handle<GamePanel> panel(owner);
    button.SetButtonLogic([panel, call] {
        if (GamePanel* p = panel.Get()) (p->*call)();
    });
}

// The three combo banners: a big tilted ribbon that springs in with a wobble.
void ComboBanner(RectTransform& parent, const char* name, std::u8string_view text, const glm::vec4& top,
                 const glm::vec4& bottom, float tilt) {
    auto& banner = UiLayout::Box(name, parent, {760, 220}, {0, 0});
    auto& ribbon = UiLayout::Box("Ribbon", banner, {700, 190}, {0, 0});
    // Decoration is taken out of raycasts here and throughout the HUD: the table's drag ignores
    // touches that land on the UI, so a picture that caught them would block play beneath it.
    UiLayout::Picture(ribbon, SpriteId::Button, 190, ScreenKit::kWhite).SetRaycastTarget(false);
    ScreenKit::Gradient(ribbon, top, bottom);
    // The two passes mirror the star to x = -360 and x = 360. The ribbon ends at 350 on either
    // side, so the stars sit astride its ends.
    for (float side : {-1.0f, 1.0f}) {
        auto& star = UiLayout::Box("Star", banner, {120, 120}, {side * 360, 60});
        UiLayout::Picture(star, SpriteId::Star, 120, {1, 0.93f, 0.55f, 1}).SetRaycastTarget(false);
    }
    Text& label = UiLayout::Label(UiLayout::Box("Label", ribbon, {680, 180}, {0, 8}), text, 118,
                                  ScreenKit::kWhite, true, true);
    label.SetShadow({0.45f, 0.16f, 0.3f, 0.45f}, {0, -7});
    // The resting tilt equals the end value of the rotation below, so the banner has the same pose
    // whether or not the clip has run.
    banner.GetTransform().SetLocalEulerAngles({0, 0, tilt});
    auto& player = banner.GetGameObject().AddComponent<UiTweenerComponent>();
    // The rotation starts 16 degrees short of the tilt and lasts 0.1 s longer than the scaling,
    // which gives the wobble after the pop. With a tilt of 7 it turns from -9 to 7; with -8, from
    // -24 to -8.
    K::AddTweener(banner.GetGameObject(), player, AnimType::Show,
                  {K::ScaleTo(banner, 0.2f, 1.0f, 0.45f, K::BackOut(1.35f)),
                   K::RotateTo(banner, tilt - 16.0f, tilt, 0.55f, K::BackOut(1.5f))});
    // Starts switched off. There is no Hide clip on this player, so taking the banner away is left
    // to the panel.
    banner.GetGameObject().SetActive(false);
}

// One toggle of the settings panel: an icon button with its off marker.
void Toggle(RectTransform& card, const char* name, std::u8string_view caption, SpriteId icon, float y,
            SettingsButton::SettingsType type, const glm::vec4& top, const glm::vec4& bottom) {
    auto& row = UiLayout::Box(name, card, {640, 150}, {0, y});
    UiLayout::Label(UiLayout::Box("Caption", row, {340, 110}, {-130, 0}), caption, 54, ScreenKit::kPlum,
                    true);
    auto& button = ScreenKit::IconButton(row, "Toggle", icon, {200, 0}, {0.5f, 0.5f}, top, bottom, 132);
    // The marker is a child of the button and has the same 132 size, so it covers the button
    // exactly and follows its press squash.
    auto& off = UiLayout::Box(
        "Off", button.GetComponent<RectTransform>() ? *button.GetComponent<RectTransform>() : row,
        {132, 132});
    UiLayout::Picture(off, SpriteId::Circle, 132, {0.3f, 0.26f, 0.4f, 0.45f}).SetRaycastTarget(false);
    auto& cross = UiLayout::Box("Cross", off, {70, 70});
    UiLayout::Picture(cross, SpriteId::Cross, 70, ScreenKit::kWhite).SetRaycastTarget(false);
    off.GetGameObject().SetActive(false);
    button.GetGameObject().AddComponent<SettingsButton>().Setup(type, button, &off.GetGameObject());
}

// Builds the settings overlay and leaves it switched off. The parent passed in is the full-screen
// child of the root, not the safe area, so the veil also covers the strips beside a notch.
void BuildSettings(GamePanel& panel, RectTransform& parent) {
    auto& settings = UiLayout::Stretched("Settings", parent);
    settings.GetGameObject().AddComponent<Image>().SetColor(
        {0.22f, 0.16f, 0.32f, 0.35f});  // takes every touch
    auto& card = UiLayout::Box("Card", settings, {860, 1000}, {0, 40});
    UiLayout::Picture(card, SpriteId::Panel, 192, ScreenKit::kPaper);
    auto& ribbon = UiLayout::Box("Ribbon", card, {560, 150}, {0, 0}, {0.5f, 1});
    UiLayout::Picture(ribbon, SpriteId::Button, 150, ScreenKit::kWhite).SetRaycastTarget(false);
    ScreenKit::Gradient(ribbon, ScreenKit::kVioletTop, ScreenKit::kVioletBottom);
    UiLayout::Label(UiLayout::Box("Title", ribbon, {520, 130}, {0, 8}), u8"设置", 72, ScreenKit::kWhite, true,
                    true);
    Bind(panel,
         ScreenKit::IconButton(card, "Close", SpriteId::Cross, {-40, -60}, {1, 1}, {1, 0.78f, 0.76f, 1},
                               {0.97f, 0.6f, 0.62f, 1}, 100),
         &GamePanel::HideSettingPanel);
    Toggle(card, "Sound", u8"音效", SpriteId::SpeakerOn, 250, SettingsButton::SettingsType::Sound,
           ScreenKit::kMintTop, ScreenKit::kMintBottom);
    Toggle(card, "Vibration", u8"震动", SpriteId::Vibration, 80, SettingsButton::SettingsType::Vibration,
           ScreenKit::kOrangeTop, ScreenKit::kOrangeBottom);
    Toggle(card, "Consent", u8"撤回数据授权", SpriteId::Shield, -90, SettingsButton::SettingsType::GDPR,
           ScreenKit::kLilac, ScreenKit::kLilacDeep);
    // Both entries must deduce to the same tuple type for the list to compile: x is written as a
    // float in each, and the strings decay to pointers, so their different lengths do not matter.
    for (auto [name, text, x, call] :
         {std::tuple{"Privacy", u8"隐私政策", -180.0f, &GamePanel::Privacy},
          std::tuple{"User Agreement", u8"用户协议", 180.0f, &GamePanel::UserAgreement}}) {
        auto& link = UiLayout::Box(name, card, {320, 90}, {x, -330});
        // A text link has no picture to hit. This image with zero alpha stays a raycast target, so
        // the whole 320 by 90 box reacts to a touch, not just the glyphs.
        link.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});
        auto& button = link.GetGameObject().AddComponent<ButtonController>();
        // Without a transition the button's states leave the invisible image alone, so it stays
        // transparent while pressed.
        button.SetTransition(SelectableTransition::None);
        UiLayout::Label(UiLayout::Stretched("Label", link), text, 42, {0.55f, 0.48f, 0.66f, 1}, false);
        Bind(panel, button, call);
    }
    settings.GetGameObject().SetActive(false);
    // The handle points at the overlay, not the card, so one switch shows or hides the veil and
    // the card together.
    panel.settingPanel = Handle<GameObject>(settings.GetGameObject());
}

// The icon's switch: it squeezes shut, signals (the new picture goes in then) and springs open.
std::shared_ptr<const AnimatorController> IconSwitchController() {
    AnimationClip clip("Switch2");
    // The empty path means the object that carries the Animator. Width closes to 0 at 0.14 s,
    // overshoots to 1.2 at 0.32 s and settles at 1 by 0.45 s.
    clip.SetCurve("", "localScale.x",
                  AnimationCurve({{0.0f, 1.0f}, {0.14f, 0.0f}, {0.32f, 1.2f}, {0.45f, 1.0f}}));
    // Height moves against the width at the same key times: 1.25 while the width is 0, 0.85 while
    // it is 1.2. Change the times of both curves together.
    clip.SetCurve("", "localScale.y",
                  AnimationCurve({{0.0f, 1.0f}, {0.14f, 1.25f}, {0.32f, 0.85f}, {0.45f, 1.0f}}));
    AnimationEvent signal;
    // Must stay equal to the key where the width is 0. At that moment the icon is edge-on, so the
    // picture can be exchanged unseen; a different time would show the swap.
    signal.time = 0.14f;
    signal.functionName = std::string(Quillmont::Core::SimpleEvent::kEventFunction);
    clip.AddEvent(signal);
    auto controller = std::make_shared<AnimatorController>();
    // Idle has no clip, so the icon rests at its own scale until the trigger fires.
    controller->AddState("Idle", nullptr);
    controller->AddState("Switch", clip, 1.0f, false);
    controller->AddTrigger(BonusLevelProgress::Switch2);
    AnimatorTransition toSwitch;
    // The transition is open from any state, so the trigger does not depend on the controller
    // being in Idle.
    toSwitch.from = std::string(AnimatorTransition::kAnyState);
    toSwitch.to = "Switch";
    toSwitch.trigger = BonusLevelProgress::Switch2;
    controller->AddTransition(toSwitch);
    AnimatorTransition back;
    back.from = "Switch";
    back.to = "Idle";
    // The way back needs no trigger: it is taken once the Switch clip has played out.
    back.hasExitTime = true;
    controller->AddTransition(back);
    controller->SetDefaultState("Idle");
    return controller;
}

// The bonus progress bar under the level label: the icon of the segment reached on a round
// badge, then a groove the fill grows along. Segments from calm to the prize: a star, a burst,
// a crystal, and the gold crystal just past the end.
void BuildBonusProgress(GamePanel& panel, RectTransform& parent) {
    auto& bar = UiLayout::Box("Bonus Progress", parent, {900, 170}, {0, -250}, {0.5f, 1});
    // The fades of the Show and Hide clips act on the bar as a whole; the group gives its track,
    // fill and badge one common alpha.
    bar.GetGameObject().AddComponent<CanvasGroup>();
    auto& track = UiLayout::Box("Track", bar, {760, 84}, {50, 0});
    UiLayout::Picture(track, SpriteId::ProgressTrack, 84, {0.86f, 0.8f, 0.97f, 1}).SetRaycastTarget(false);
    auto& fill = UiLayout::Box("Fill", track, {0.001f * BonusLevelProgress::kDefaultStartWidth, 58}, {34, 2},
                               {0, 0.5f});
    // With the pivot on the left edge the fill keeps its left end 34 units into the track and
    // grows to the right as its width rises. A centred pivot would make it spread both ways.
    fill.SetPivot({0, 0.5f});
    Image& fillImage = UiLayout::Picture(fill, SpriteId::ProgressFill, 58, ScreenKit::kMint);
    fillImage.SetRaycastTarget(false);

    auto& holder = UiLayout::Box("Badge", bar, {160, 160}, {-370, 0});
    UiLayout::Picture(holder, SpriteId::IconButton, 160, ScreenKit::kLilacDeep).SetRaycastTarget(false);
    auto& iconRect = UiLayout::Box("Icon", holder, {100, 100}, {0, 6});
    Image& icon = UiLayout::Picture(iconRect, SpriteId::Star, 100, ScreenKit::kWhite);
    icon.SetRaycastTarget(false);
    // Animator and SimpleEvent sit together on the icon, not on the badge: the clip's curves scale
    // this object alone, and its event is raised on the same object that has the receiver.
    iconRect.GetGameObject().AddComponent<Animator>().SetController(IconSwitchController());
    iconRect.GetGameObject().AddComponent<Quillmont::Core::SimpleEvent>();

    auto& progress = bar.GetGameObject().AddComponent<BonusLevelProgress>();
    progress.progressColor = Handle<Image>(fillImage);
    progress.progress = Handle<RectTransform>(fill);
    progress.icon = Handle<Image>(icon);
    // Sprites are fetched at 100, the size of the icon box, so a swapped picture matches the first
    // one.
    auto sprite = [](SpriteId id) { return SpriteFactory::Shared().Get(id, 100).texture; };
    // The first number is where a segment begins on a scale from 0 to 1. A progress of 0.5 lies
    // between 0.34 and 0.67 and so belongs to the second entry; even a full 1.0 stays below the
    // last one's 1.01.
    progress.progressPartData = {
        {0.0f, sprite(SpriteId::Star), ScreenKit::kMint},
        {0.34f, sprite(SpriteId::Badge), {1.0f, 0.85f, 0.38f, 1}},
        {0.67f, sprite(SpriteId::GemCyan), ScreenKit::kOrangeBottom},
        {1.01f, sprite(SpriteId::GemGold), ScreenKit::kRoseBottom},
    };
    auto& player = bar.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(
        bar.GetGameObject(), player, AnimType::Show,
        {K::ScaleTo(bar, 0.4f, 1.0f, 0.45f, K::BackOut(1.2f)), K::FadeTo(bar, 0, 1, 0.25f, K::EaseOut())});
    // Hide leaves the bar at scale 0.6 and alpha 0. Show states its own start values, 0.4 and 0,
    // so it plays the same way whatever the last clip left behind.
    K::AddTweener(bar.GetGameObject(), player, AnimType::Hide,
                  {K::ScaleTo(bar, 1.0f, 0.6f, 0.3f, K::EaseIn()), K::FadeTo(bar, 1, 0, 0.3f, K::EaseIn())});
    // The player is shared with the progress component, which can show and hide its own bar; the
    // panel gets a handle to the component, not to the player.
    progress.uiAnimationComponent = Handle<UiTweenerComponent>(player);
    panel.bonusLevelProgress = Handle<BonusLevelProgress>(progress);
}

// Builds the whole scene in one pass. The order matters in two places: the parts must exist before
// the main clips that scale them, and those clips must be added in index order.
void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::GamePanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(5);
    // Halfway between fitting the width and fitting the height, so the canvas width in units
    // varies with the screen's shape and fixed sizes have to leave room for narrow screens.
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<GamePanel>();
    panel.raycaster = Handle<Canvas>(canvas);

    auto& dummy = UiLayout::Stretched("dummy", root);
    // Switched off before it gets children, so the HUD is assembled hidden. The root itself stays
    // active and carries the panel and the main player.
    dummy.GetGameObject().SetActive(false);
    panel.SetDummy(&dummy.GetGameObject());
    // Parts placed here keep clear of notches and rounded corners. The combo banners and the
    // settings overlay hang directly under the parent instead.
    auto& safe = UiLayout::Stretched("Safe Area", dummy);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    // The level label, top centre.
    // Narrow enough to clear the crystal pill on the tallest phones, where the canvas is narrowest.
    auto& level = UiLayout::Box("Level", safe, {280, 112}, {0, kBarY}, {0.5f, 1});
    // The pill ends 190 + 140 = 330 from the left edge and this label starts 140 left of the
    // middle, so the two stay apart while the safe area is wider than 2 * (330 + 140) = 940 units.
    UiLayout::Picture(level, SpriteId::Pill, 112, {1, 1, 1, 0.94f}).SetRaycastTarget(false);
    Text& levelLabel =
        UiLayout::Label(UiLayout::Stretched("Label", level), u8"关卡 1", 56, ScreenKit::kPlum, true);
    panel.currentLevel = Handle<Text>(levelLabel);
    auto& levelPlayer = level.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(level.GetGameObject(), levelPlayer, AnimType::Show,
                  {K::ScaleTo(level, 0.0f, 1.0f, 0.4f, K::BackOut(1.15f))});
    K::AddTweener(level.GetGameObject(), levelPlayer, AnimType::Hide,
                  {K::ScaleTo(level, 1.0f, 0.0f, 0.25f, K::EaseIn())});
    // Clips 6, 7 and 8 of the main player scale the same label, so a clip of this player running
    // at the same time would compete with them for one scale.
    panel.levelTextAnimation = Handle<UiTweenerComponent>(levelPlayer);

    // The crystal pill, top left; it slides out while the level is played.
    auto& coins = UiLayout::Box("Coins", safe, {280, 104}, kCoinsAway, {0, 1});
    UiLayout::Picture(coins, SpriteId::Pill, 104, {1, 1, 1, 0.94f}).SetRaycastTarget(false);
    auto& gem = UiLayout::Box("Gem", coins, {124, 124}, {-108, 4});
    UiLayout::Picture(gem, SpriteId::GemGold, 124, ScreenKit::kWhite).SetRaycastTarget(false);
    Text& count = UiLayout::Label(UiLayout::Box("Count", coins, {180, 104}, {36, 0}), u8"0", 52,
                                  ScreenKit::kPlum, true);
    panel.diamonds = Handle<Text>(count);
    panel.money = Handle<RectTransform>(gem);
    auto& coinPlayer = coins.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(coins.GetGameObject(), coinPlayer, AnimType::Show,
                  {K::MoveTo(coins, kCoinsAway, kCoinsAt, 0.45f, K::BackOut(1.1f))});
    K::AddTweener(coins.GetGameObject(), coinPlayer, AnimType::Hide,
                  {K::MoveTo(coins, kCoinsAt, kCoinsAway, 0.3f, K::EaseIn())});
    panel.coinPanel = Handle<UiTweenerComponent>(coinPlayer);
    // The bump has its own player on the gem, while the slide moves the parent pill. The two
    // change different objects and can overlap. It jumps to 1.25 at once and settles back to 1.
    auto& bumpPlayer = gem.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(gem.GetGameObject(), bumpPlayer, AnimType::Show,
                  {K::ScaleTo(gem, 1.25f, 1.0f, 0.25f, K::BackOut(1.1f))});
    panel.coinAnimation = Handle<UiTweenerComponent>(bumpPlayer);

    // The round buttons on the right: settings, and customize with its new-items badge.
    // Each round button sits in a holder that the start-screen clips scale: the button's own
    // press squash scales the button itself.
    auto& settingsHolder = UiLayout::Box("Settings Holder", safe, {124, 124}, kSettingsAt, {1, 1});
    auto& customizeHolder = UiLayout::Box("Customize Holder", safe, {124, 124}, kCustomizeAt, {1, 1});
    auto& settings = K::IconButton(settingsHolder, "Settings", SpriteId::Gear, {0, 0}, {0.5f, 0.5f},
                                   ScreenKit::kLilac, ScreenKit::kLilacDeep, 124);
    Bind(panel, settings, &GamePanel::SettingsButtonClick);
    auto& customize = K::IconButton(customizeHolder, "Customize", SpriteId::Star, {0, 0}, {0.5f, 0.5f},
                                    ScreenKit::kMintTop, ScreenKit::kMintBottom, 124);
    Bind(panel, customize, &GamePanel::CustomizeButtonClick);
    panel.customizeButton = Handle<ButtonController>(customize);
    auto& customizeRect = *customize.GetComponent<RectTransform>();
    // Being a child of the button, the badge moves and scales with it, both for the press squash
    // and for the start-screen clips on the holder.
    auto& badge = UiLayout::Box("New", customizeRect, {46, 46}, {-8, -8}, {1, 1});
    UiLayout::Picture(badge, SpriteId::Circle, 46, {0.98f, 0.36f, 0.42f, 1}).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Stretched("Mark", badge), u8"!", 34, ScreenKit::kWhite, true);
    panel.newCollectionIcon = Handle<GameObject>(badge.GetGameObject());
    UiLayout::Label(UiLayout::Box("Caption", customizeRect, {140, 50}, {0, -86}), u8"皮肤", 36,
                    ScreenKit::kPlum, true)
        .SetShadow({1, 1, 1, 0.8f}, {0, -2});

    // The tip that invites the first tap, breathing at the bottom.
    // The panel moves it off the loose pieces (GamePanel::PlaceTip).
    auto& tip = UiLayout::Box("Tip", safe, {560, 124}, kTipAt, {0.5f, 0});
    // The clips scale the tip in and out; it breathes inside, on a holder of its own, so the
    // breathing swings between 1 and 1.08 whatever scale a clip left the tip at.
    auto& breath = UiLayout::Stretched("Breath", tip);
    auto& hand = UiLayout::Box("Hand", breath, {104, 104}, {-212, 0});
    UiLayout::Picture(hand, SpriteId::Hand, 104, ScreenKit::kWhite).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", breath, {420, 116}, {52, 0}), u8"点击开始", 68, ScreenKit::kPlum,
                    true)
        .SetShadow({1, 1, 1, 0.7f}, {0, -4});
    // Played by the panel whenever it shows the tip: hiding the tip ends a running loop.
    auto& breathing = breath.GetGameObject().AddComponent<UiTweenerComponent>();
    // The yoyo loop runs 0.9 s up and 0.9 s back, so one breath takes 1.8 s and the scale has no
    // jump where the loop turns.
    K::AddTweener(breath.GetGameObject(), breathing, AnimType::Show,
                  {K::ScaleTo(breath, 1.0f, 1.08f, 0.9f, K::EaseInOut())
                       .SetNeedLoop(true)
                       .SetLoopTweenType(LoopType::Yoyo)});
    // The panel gets the outer box, so moving or switching the tip takes the breathing holder
    // along without touching its scale.
    panel.tip = Handle<GameObject>(tip.GetGameObject());

    // Bubbles left, below the toy once it is whole, clear of the close-up.
    auto& left = UiLayout::Box("Left Pop", safe, {300, 96}, {0, 330}, {0.5f, 0});
    UiLayout::Picture(left, SpriteId::Pill, 96, {1, 1, 1, 0.9f}).SetRaycastTarget(false);
    auto& dot = UiLayout::Box("Bubble", left, {70, 70}, {-100, 0});
    UiLayout::Picture(dot, SpriteId::Circle, 70, {0.98f, 0.6f, 0.72f, 1}).SetRaycastTarget(false);
    auto& shine = UiLayout::Box("Shine", dot, {24, 24}, {-12, 14});
    UiLayout::Picture(shine, SpriteId::Circle, 24, {1, 1, 1, 0.8f}).SetRaycastTarget(false);
    Text& leftCount =
        UiLayout::Label(UiLayout::Box("Count", left, {180, 96}, {30, 0}), u8"0", 56, ScreenKit::kPlum, true);
    panel.leftPop = Handle<GameObject>(left.GetGameObject());
    panel.leftPopCount = Handle<Text>(leftCount);
    left.GetGameObject().SetActive(false);
    // The line reaches up to 230 + 40 = 270, just under the counter, whose lower edge is at 330 -
    // 48 = 282. The start tip at 250 fills 188 to 312 in its layout position, so it has to be gone
    // before these two are shown.
    auto& popTips = UiLayout::Box("Pop Tips", safe, {800, 80}, {0, 230}, {0.5f, 0});
    UiLayout::Label(popTips, u8"戳破所有泡泡!", 46, ScreenKit::kPlum, true)
        .SetShadow({1, 1, 1, 0.8f}, {0, -3});
    panel.popTips = Handle<GameObject>(popTips.GetGameObject());
    popTips.GetGameObject().SetActive(false);

    // The next-level button of a Base-stress bonus level.
    auto& next = K::LabelButton(safe, "Next Level", u8"下一关", {460, 150}, {0, -700}, ScreenKit::kOrangeTop,
                                ScreenKit::kOrangeBottom);
    Bind(panel, next, &GamePanel::UserClickNextLevel);
    auto& nextRect = *next.GetComponent<RectTransform>();
    auto& nextPlayer = next.GetGameObject().AddComponent<UiTweenerComponent>();
    K::AddTweener(next.GetGameObject(), nextPlayer, AnimType::Show,
                  {K::ScaleTo(nextRect, 0.0f, 1.0f, 0.4f, K::BackOut())});
    K::AddTweener(next.GetGameObject(), nextPlayer, AnimType::Hide,
                  {K::ScaleTo(nextRect, 1.0f, 0.0f, 0.2f, K::EaseIn())});
    panel.useNextBonusLevelButton = Handle<UiTweenerComponent>(nextPlayer);
    // Starts inactive as well as being scaled by its clips: it has to be switched on before Show
    // can make it grow from 0.
    next.GetGameObject().SetActive(false);

    BuildBonusProgress(panel, safe);

    // Where the small video advert goes: the right-hand column under the customize button, clear of
    // the outlines and the scattered pieces.
    panel.miniRect = Handle<RectTransform>(
        UiLayout::Box("Mini Video", safe, {180, 240}, {kCustomizeAt.x, kCustomizeAt.y - 270}, {1, 1}));

    // The combo banners, at "dummy/Combo".
    auto& combo = UiLayout::Box("Combo", dummy, {900, 300}, {0, 430});
    // No handles to the banners are set here, so the panel has to find them under this box. Keep
    // their names and their order, which runs from the lowest combo to the highest, when changing
    // them.
    ComboBanner(combo, "Good", u8"不错!", ScreenKit::kMintTop, ScreenKit::kMintBottom, 7.0f);
    ComboBanner(combo, "Great", u8"太棒了!", ScreenKit::kOrangeTop, ScreenKit::kOrangeBottom, -8.0f);
    ComboBanner(combo, "Perfect", u8"完美!", ScreenKit::kRoseTop, ScreenKit::kRoseBottom, 6.0f);
    // An empty 10 by 10 box without a picture: it marks a point at the centre of the banners and
    // draws nothing.
    auto& comboCoin = UiLayout::Box("Combo Coin", combo, {10, 10});
    panel.comboCoin = Handle<GameObject>(comboCoin.GetGameObject());

    // The next-reward teaser of clip 3: over the empty table, a card tells that the next level brings
    // a new skin; it pops in, stays and goes.
    auto& teaser = UiLayout::Box("Teaser", safe, {820, 420}, {0, 120});
    // Larger than the teaser box on purpose, so the light spills past the card; it is added before
    // the card to lie behind it.
    auto& teaserGlow = UiLayout::Box("Glow", teaser, {900, 700}, {0, 20});
    UiLayout::Picture(teaserGlow, SpriteId::Glow, 256, {1, 0.86f, 0.5f, 0.55f}).SetRaycastTarget(false);
    auto& teaserCard = UiLayout::Box("Card", teaser, {760, 300}, {0, -30});
    UiLayout::Picture(teaserCard, SpriteId::Panel, 192, ScreenKit::kPaper).SetRaycastTarget(false);
    auto& teaserRibbon = UiLayout::Box("Ribbon", teaserCard, {520, 120}, {0, 20}, {0.5f, 1});
    UiLayout::Picture(teaserRibbon, SpriteId::Button, 120, ScreenKit::kWhite).SetRaycastTarget(false);
    ScreenKit::Gradient(teaserRibbon, ScreenKit::kVioletTop, ScreenKit::kVioletBottom);
    UiLayout::Label(UiLayout::Box("Title", teaserRibbon, {500, 110}, {0, 6}), u8"下一关", 58,
                    ScreenKit::kWhite, true, true);
    auto& teaserLock = UiLayout::Box("Lock", teaserCard, {130, 130}, {-250, -20});
    UiLayout::Picture(teaserLock, SpriteId::Badge, 130, ScreenKit::kOrangeBottom).SetRaycastTarget(false);
    UiLayout::Picture(UiLayout::Box("Icon", teaserLock, {70, 70}, {0, 2}), SpriteId::Star, 70,
                      ScreenKit::kWhite)
        .SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", teaserCard, {480, 120}, {70, -20}), u8"新皮肤等你拿!", 62,
                    ScreenKit::kPlum, true);
    // Hidden by scale, not switched off, because clip 3 changes nothing but the scale. That clip
    // also ends at 0, so the teaser is out of sight again without further work.
    teaser.GetTransform().SetLocalScale(glm::vec3(0.0f));

    // Added after the other children of this parent, so that with siblings drawn in order the veil
    // lies over the HUD. Parts added later would end up on top of it.
    BuildSettings(panel, dummy);

    // The main clips: 0 shows the start screen, 2 hides it, 3 teases the next reward, 4 shows it
    // after the customize screen, 6 and 7 start and end a bonus level (6 hides the start screen
    // too), 8 hands a colour set over.
    auto& settingsRect = settingsHolder;
    auto& startCustomize = customizeHolder;
    auto& tipRect = tip;
    auto& main = rootObject.AddComponent<UiTweenerComponent>();
    // Clips 0 and 4 need the same three tweens and differ in type alone: the first can be played
    // as Show, the second has type None and is reached by its index.
    auto showStart = [&](AnimType type) {
        K::AddTweener(rootObject, main, type,
                      {K::ScaleTo(settingsRect, 0.0f, 1.0f, 0.4f, K::BackOut(1.15f)),
                       K::ScaleTo(startCustomize, 0.0f, 1.0f, 0.45f, K::BackOut(1.15f)),
                       K::ScaleTo(tipRect, 0.0f, 1.0f, 0.45f, K::BackOut(1.1f))});
    };
    // The trailing numbers are positions in the player's list. Inserting or removing a clip shifts
    // those after it and breaks the kClip constants; add new ones at the end.
    showStart(AnimType::Show);                            // 0
    // An empty clip that keeps slot 1 taken, so the next one gets index 2.
    K::AddTweener(rootObject, main, AnimType::None, {});  // 1
    K::AddTweener(rootObject, main, AnimType::None,       // 2
                  {K::ScaleTo(settingsRect, 1.0f, 0.0f, 0.22f, K::EaseIn()),
                   K::ScaleTo(startCustomize, 1.0f, 0.0f, 0.22f, K::EaseIn()),
                   K::ScaleTo(tipRect, 1.0f, 0.0f, 0.2f, K::EaseIn())});
    // Pops in with an overshoot, holds, shrinks away: one curve over the clip.
    const AnimationCurve teaserCurve{{0.0f, 0.0f, 0.0f, 9.0f},
                                     {0.13f, 1.12f, 0.0f, 0.0f},
                                     {0.22f, 1.0f, 0.0f, 0.0f},
                                     {0.86f, 1.0f, 0.0f, 0.0f},
                                     {1.0f, 0.0f, -12.0f, 0.0f}};
    // The curve, not the end value 1, decides the final scale: its last key is 0. Over 1.9 s the
    // card peaks at 1.12 after about 0.25 s, rests at 1 from about 0.42 s to 1.63 s, then shrinks
    // to nothing.
    K::AddTweener(rootObject, main, AnimType::None,  // 3
                  {K::ScaleTo(teaser, 0.0f, 1.0f, 1.9f, teaserCurve)});
    showStart(AnimType::None);                            // 4
    K::AddTweener(rootObject, main, AnimType::None, {});  // 5
    // Includes the three tweens of clip 2, so a bonus level needs just this clip to clear the
    // start screen while the label pops up from 0.3.
    K::AddTweener(rootObject, main, AnimType::None,       // 6: a bonus level is played from the start
                  {K::ScaleTo(level, 0.3f, 1.0f, 0.5f, K::BackOut(1.2f)),
                   K::ScaleTo(settingsRect, 1.0f, 0.0f, 0.22f, K::EaseIn()),
                   K::ScaleTo(startCustomize, 1.0f, 0.0f, 0.22f, K::EaseIn()),
                   K::ScaleTo(tipRect, 1.0f, 0.0f, 0.2f, K::EaseIn())});
    // Scaling from 1 to 1 shows no movement on a label at rest. It gives the clip a length of 0.6
    // s, so whatever waits for its end comes that much later, and it leaves the label at full
    // size.
    K::AddTweener(rootObject, main, AnimType::None,  // 7
                  {K::ScaleTo(level, 1.0f, 1.0f, 0.6f, K::EaseInOut())});
    // The same 0.6 s hold as clip 7, kept as a clip of its own so that the colour hand-over can be
    // timed separately.
    K::AddTweener(rootObject, main, AnimType::None,  // 8
                  {K::ScaleTo(level, 1.0f, 1.0f, 0.6f, K::EaseInOut())});
    panel.animation = Handle<UiTweenerComponent>(main);
}

}  // namespace

// Stores the builder under the scene's name and creates nothing yet, so it must be called before
// that scene is first loaded. The root object made by Build carries the same name.
void GamePanelLayout::Register() {
    SceneManager::Register(Game::GameScenes::GamePanel, [](Scene&) { Build(); });
}
