/*
 * Lays out the skin collection screen in code and registers that layout as a scene builder. Build
 * makes the canvas with the panel component first, then the tree under it: backdrop, top bar with
 * the two counters, and a window with tabs, grid and buttons. The finished widgets go to the panel
 * in one SetParts call, and BuildCell goes along as the factory for the grid's cells. Tabs and
 * cells get their press handlers here, while the purchase, advert and close buttons are passed on
 * without one. The tweens made at the end tie the window and the bar to the panel's showing and
 * hiding.
 */
#include "screens/CustomizePanelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/CustomizePanel.h"
#include "screens/PanelKit.h"
#include "screens/ShopItem.h"
#include "screens/Tab.h"
#include "screens/TabManager.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/SafeArea.h"
#include "ui/UiLayout.h"
#include "ui/UiTweenerComponent.h"

namespace {

using namespace Engine;
using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiLayout;
using Quillmont::Core::Ui::UiTweenerComponent;

constexpr glm::vec4 kPaper = PanelKit::kPaper;
constexpr glm::vec4 kWhite = PanelKit::kWhite;
constexpr glm::vec4 kPlum = PanelKit::kPlum;
constexpr glm::vec4 kMint = PanelKit::kMint;
constexpr glm::vec4 kLilac = PanelKit::kLilac;
constexpr glm::vec4 kSunken = PanelKit::kSunken;
constexpr glm::vec4 kLockedCell{0.86f, 0.84f, 0.92f, 1.0f};
constexpr glm::vec4 kOrange = PanelKit::kOrange;
constexpr glm::vec4 kViolet = PanelKit::kViolet;
constexpr glm::vec4 kRose = PanelKit::kRose;
constexpr glm::vec4 kDim = PanelKit::kDim;
// Heights of the window in the safe area, shown and parked below. Build creates the window at the
// parked height and gives the same two numbers to the show and hide animation, so the first pose
// and the animation's start agree.
constexpr float kWindowRestY = -120.0f;
constexpr float kWindowAwayY = -1700.0f;
constexpr float kCell = 180.0f;

ButtonController& Pressable(RectTransform& rect) {
    return PanelKit::Pressable(rect);
}
ButtonController& ColouredButton(RectTransform& rect, SpriteId base, int px, const glm::vec4& color) {
    return PanelKit::ColouredButton(rect, base, px, color);
}

// One cell: a card, a frame for table skins, the icon, and the advert and lock marks.
ShopItem& BuildCell(RectTransform& content) {
    // The root of a cell carries the button and the ShopItem; the pictures below are its children.
    // The grid's layout group spaces the cells, so no position is set here.
    auto& rect = RectTransform::Create("ShopItem", content);
    rect.SetPointAnchored({0.5f, 0.5f}, glm::vec2(kCell));
    rect.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // the touch area
    ButtonController& button = Pressable(rect);

    auto& backgroundRect = UiLayout::Stretched("Background", rect);
    Image& background = UiLayout::Picture(backgroundRect, SpriteId::CellFrame, 96, kWhite);
    // The pictures of a cell let touches through, here and for the ones that follow, so a press
    // anywhere in the square lands on the clear image of the root, where the button sits.
    background.SetRaycastTarget(false);
    auto& strokeRect = UiLayout::Stretched("Stroke", rect);
    Image& stroke = UiLayout::Picture(strokeRect, SpriteId::CellFrame, 96, kWhite);
    stroke.SetRaycastTarget(false);
    auto& iconRect = UiLayout::Stretched("Icon", rect);
    Image& icon = iconRect.GetGameObject().AddComponent<Image>();
    icon.SetRaycastTarget(false);

    auto& adsRect = UiLayout::Box("Ads", rect, {112, 56}, {0, 10}, {0.5f, 0.0f});
    UiLayout::Picture(adsRect, SpriteId::Pill, 56, kViolet).SetRaycastTarget(false);
    auto& camera = UiLayout::Box("Camera", adsRect, {40, 40}, {-26, 0});
    UiLayout::Picture(camera, SpriteId::VideoCamera, 40, kWhite).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", adsRect, {70, 50}, {18, 2}), u8"试用", 28, kWhite, true, true);
    auto& blockRect = UiLayout::Box("Block", rect, {84, 84});
    UiLayout::Picture(blockRect, SpriteId::Lock, 84, {0.6f, 0.55f, 0.72f, 1.0f}).SetRaycastTarget(false);

    auto& item = rect.GetGameObject().AddComponent<ShopItem>();
    // Parts are filled by position, so this order has to follow the struct in ShopItem. The slot
    // before the lock mark stays null, as this layout builds no object for it.
    item.SetParts({&button, &background, &icon, &stroke, &adsRect.GetGameObject(), nullptr,
                   &blockRect.GetGameObject()});
    item.activeBackgroundOffset = 0;
    item.nonActiveBackgroundOffset = 6;
    item.popItActiveBorderOffset = 26;
    item.popItNonActiveBorderOffset = 22;
    item.backActiveBorderOffset = 22;
    item.backNonActiveBorderOffset = 20;
    item.activeStrokeOffset = 0;
    item.nonActiveStrokeOffset = 6;
    item.popItActive = {kMint, kWhite};
    item.popItNonActive = {kWhite, kWhite};
    // Both back pairs have a first colour with zero alpha, so their second colour alone is
    // visible: orange for the active cell, white for the others.
    item.backActive = {{1, 1, 1, 0}, kOrange};
    item.backNonActive = {{1, 1, 1, 0}, kWhite};
    item.ads = {kLilac, kWhite};
    item.locked = {kLockedCell, kWhite};
    // The button holds a handle and looks the cell up at each press; once the cell has been
    // destroyed, a press does nothing.
    Handle<ShopItem> self(item);
    button.SetButtonLogic([self] {
        if (ShopItem* cell = self.Get()) cell->OnClick();
    });
    return item;
}

// Makes one tab and enters it in the manager. The look comes in two states, white at 380 x 110 and
// sunken at 350 x 96. AddTab comes last, so the manager receives a tab that already has its type,
// its background and its press handler.
Tab& BuildTab(TabManager& manager, RectTransform& parent, const char* name, std::u8string_view text,
              TabType type, float x) {
    auto& rect = UiLayout::Box(name, parent, {380, 110}, {x, 0});
    Image& background = UiLayout::Picture(rect, SpriteId::TabFrame, 110, kWhite);
    ButtonController& button = Pressable(rect);
    UiLayout::Label(UiLayout::Box("Label", rect, {360, 100}, {0, 4}), text, 50, kPlum, true);
    auto& tab = rect.GetGameObject().AddComponent<Tab>();
    tab.SetTabType(type);
    tab.SetBackground(background, kWhite, kSunken, {380, 110}, {350, 96});
    Handle<Tab> self(tab);
    button.SetButtonLogic([self] {
        if (Tab* t = self.Get()) t->OnButtonClick();
    });
    manager.AddTab(tab);
    return tab;
}

void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::CustomizePanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<CustomizePanel>();

    auto& content = UiLayout::Stretched("Content", root);
    // The whole layout hangs under this one object, which starts switched off and is given to the
    // panel as its dummy. Nothing below it is visible or can be pressed until it is switched on.
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());

    auto& dim = UiLayout::Stretched("Background", content);
    Image& background = dim.GetGameObject().AddComponent<Image>();
    // The backdrop starts fully clear; the window's show animation, which is handed this object
    // further down, brings the dimming in.
    background.SetColor({kDim.r, kDim.g, kDim.b, 0});

    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    // The counters over the window: the level and the crystals.
    auto& bar = RectTransform::Create("Top Bar", safe);
    // Both anchors lie on the top edge from left to right, so a width delta of 0 means the full
    // width of the safe area. The bar is 130 high and hangs 16 below the edge.
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, 130});
    bar.SetAnchoredPosition({0, -16});
    auto& levelRect = UiLayout::Box("Level", bar, {300, 104}, {190, 0}, {0, 0.5f});
    UiLayout::Picture(levelRect, SpriteId::Pill, 104, {1, 1, 1, 0.92f}).SetRaycastTarget(false);
    Text& level = UiLayout::Label(UiLayout::Stretched("Label", levelRect), u8"关卡 1", 50, kPlum, true);
    auto& money = UiLayout::Box("Money", bar, {300, 104}, {-190, 0}, {1, 0.5f});
    // A warm glow behind the counter while crystals fly into it.
    auto& glow = UiLayout::Box("Glow", money, {440, 260});
    UiLayout::Picture(glow, SpriteId::Glow, 256, {1, 0.86f, 0.45f, 0.9f}).SetRaycastTarget(false);
    // The group's alpha of 0 is the value from which the counter's Show fades the glow, so nothing
    // flashes up before the first flight.
    glow.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    UiLayout::Picture(UiLayout::Stretched("Pill", money), SpriteId::Pill, 104, {1, 1, 1, 0.92f})
        .SetRaycastTarget(false);
    auto& gem = UiLayout::Box("Gem", money, {120, 120}, {-130, 4});
    UiLayout::Picture(gem, SpriteId::GemCyan, 120, kWhite).SetRaycastTarget(false);
    Text& diamonds =
        UiLayout::Label(UiLayout::Box("Count", money, {190, 104}, {38, 0}), u8"0", 50, kPlum, true);
    // The counter opens for a flight (it swells, the glow comes up) and closes behind the last
    // crystal; the gem bumps at every landing.
    auto& counterPlayer = money.GetGameObject().AddComponent<UiTweenerComponent>();
    PanelKit::AddTweener(money.GetGameObject(), counterPlayer, AnimType::Show,
                         {PanelKit::ScaleTo(money, 1.0f, 1.18f, 0.35f, PanelKit::BackOut(1.6f)),
                          PanelKit::FadeTo(glow, 0.0f, 1.0f, 0.3f, PanelKit::EaseOut())});
    // Hide starts from the values Show ends on, a scale of 1.18 and a glow of 1. Change one pair
    // without the other and the counter jumps when it closes.
    PanelKit::AddTweener(money.GetGameObject(), counterPlayer, AnimType::Hide,
                         {PanelKit::ScaleTo(money, 1.18f, 1.0f, 0.3f, PanelKit::EaseInOut()),
                          PanelKit::FadeTo(glow, 1.0f, 0.0f, 0.4f, PanelKit::EaseIn())});
    auto& bumpPlayer = gem.GetGameObject().AddComponent<UiTweenerComponent>();
    // The bump starts at its peak: the gem jumps to 1.35 at once and settles back to 1, so each
    // landing is felt without a delay.
    PanelKit::AddTweener(gem.GetGameObject(), bumpPlayer, AnimType::Show,
                         {PanelKit::ScaleTo(gem, 1.35f, 1.0f, 0.25f, PanelKit::BackOut(1.1f))});

    auto& window = UiLayout::Box("Window", safe, {980, 1480}, {0, kWindowAwayY});
    // Unlike the decoration, the paper takes touches itself, so a press between the buttons stops
    // at the window.
    UiLayout::Picture(window, SpriteId::Panel, 192, kPaper).SetRaycastTarget(true);
    auto& ribbon = UiLayout::Box("Title", window, {440, 124}, {0, 735});
    UiLayout::Picture(ribbon, SpriteId::Pill, 124, kRose).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", ribbon, {420, 110}, {0, 4}), u8"装扮", 64, kWhite, true, true);

    auto& closeRect = UiLayout::Box("Close", window, {112, 112}, {425, 690});
    ButtonController& close = ColouredButton(closeRect, SpriteId::IconButton, 112, kRose);
    auto& cross = UiLayout::Box("Icon", closeRect, {56, 56}, {0, 4});
    UiLayout::Picture(cross, SpriteId::Cross, 56, kWhite).SetRaycastTarget(false);

    auto& tabsRect = UiLayout::Box("Tabs", window, {800, 120}, {0, 590});
    auto& tabs = tabsRect.GetGameObject().AddComponent<TabManager>();
    // Centres at -200 and 200 with a width of 380 put the tabs at -390 to -10 and 10 to 390: a gap
    // of 20 inside a row of 800.
    BuildTab(tabs, tabsRect, "Tab Skins", u8"泡泡", TabType::Skins, -200);
    BuildTab(tabs, tabsRect, "Tab Backs", u8"桌面", TabType::Backs, 200);

    auto& gridFrame = UiLayout::Box("Grid", window, {880, 1020}, {0, 40});
    UiLayout::Picture(gridFrame, SpriteId::CellFrame, 132, kSunken).SetRaycastTarget(false);
    auto& grid = UiLayout::Stretched("Content", gridFrame);
    auto& layout = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    // Four columns take 4 x 180 + 3 x 22 = 786 of the frame's 880. In height, five rows with their
    // gaps and padding take 5 x 180 + 4 x 20 + 2 x 20 = 1020, the whole frame, so 20 cells fit.
    layout.SetCellSize(glm::vec2(kCell));
    layout.SetSpacing({22, 20});
    layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 4);
    layout.SetChildAlignment(Alignment::UpperCenter);
    layout.SetPadding({0, 0, 20, 20});

    // The purchase and the advert.
    auto& unlockRect = UiLayout::Box("Random Unlock", window, {470, 150}, {-215, -590});
    ButtonController& unlock = ColouredButton(unlockRect, SpriteId::Button, 150, kOrange);
    UiLayout::Label(UiLayout::Box("Label", unlockRect, {260, 120}, {-70, 8}), u8"随机解锁", 50, kWhite, true,
                    true);
    auto& priceGem = UiLayout::Box("Gem", unlockRect, {64, 64}, {100, 8});
    UiLayout::Picture(priceGem, SpriteId::GemCyan, 64, kWhite).SetRaycastTarget(false);
    Text& cost = UiLayout::Label(UiLayout::Box("Cost", unlockRect, {110, 100}, {175, 8}), u8"100", 46, kWhite,
                                 true, true);

    auto& coinsRect = UiLayout::Box("Get Coins", window, {390, 150}, {235, -590});
    ButtonController& coins = ColouredButton(coinsRect, SpriteId::Button, 150, kViolet);
    auto& camera = UiLayout::Box("Camera", coinsRect, {80, 80}, {-110, 8});
    UiLayout::Picture(camera, SpriteId::VideoCamera, 80, kWhite).SetRaycastTarget(false);
    // The advert's crystals leave from the middle of its button.
    auto& coinsFrom = UiLayout::Box("Coins", coinsRect, {10, 10}, {0, 8});
    // This is fixed text and not derived from CustomizePanel::videoRewardCoins, which is also 50;
    // the two have to be changed together.
    UiLayout::Label(UiLayout::Box("Label", coinsRect, {240, 120}, {50, 8}), u8"+50", 56, kWhite, true, true);

    // The order must match CustomizePanel::Parts. Several neighbours share a type, such as the
    // three buttons or the two tween players at the end, so a swapped pair would still compile.
    panel.SetParts({&tabs, &grid, &level, &background, &unlock, &coins, &close, &cost, &money, &diamonds,
                    &coinsFrom.GetGameObject(), &counterPlayer, &bumpPlayer});
    // A plain function pointer, so BuildCell cannot capture anything; all it needs has to come
    // from the content it is given or from constants.
    panel.SetCellFactory(&BuildCell);

    // Show: the window rises with an overshoot over a dimming backdrop, the counters pop in; hide
    // sinks them again.
    PanelKit::WindowShowHide(rootObject, window, dim, kWindowRestY, kWindowAwayY);
    auto& barPlayer = bar.GetGameObject().AddComponent<UiTweenerComponent>();
    PanelKit::AddTweener(bar.GetGameObject(), barPlayer, AnimType::Show,
                         {PanelKit::ScaleTo(bar, 0.0f, 1.0f, 0.45f, PanelKit::BackOut())});
    PanelKit::AddTweener(bar.GetGameObject(), barPlayer, AnimType::Hide,
                         {PanelKit::ScaleTo(bar, 1.0f, 0.0f, 0.25f, PanelKit::EaseIn())});
    // The bar has its own player and follows the panel through this listener. The counter's player
    // is not added, since it opens for crystal flights and not with the panel.
    panel.ShowHideEvent().AddListener(barPlayer);
}

}  // namespace

// Has to run before the panel is asked for: GamePanel tests whether the scene is registered and
// otherwise returns to its start screen.
void CustomizePanelScene::Register() {
    SceneManager::Register(Game::GameScenes::CustomizePanel, [](Scene&) { Build(); });
}
