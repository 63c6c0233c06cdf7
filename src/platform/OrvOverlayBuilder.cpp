/*
 * Builds the publisher overlay in code as one tree under a single canvas. Instantiate returns the
 * overlay that already exists or makes one from Build, which calls one function per part; these
 * add OrvCanvas elements, the test panel and their pictures, labels and buttons, and store handles
 * to the pieces that the components work with. Small helpers supply the shared look. The order of
 * the calls in Build matters, because later parts are drawn over earlier ones.
 */
#include "platform/OrvOverlayBuilder.h"

#include <string>
#include <string_view>

#include "effects/UIGradient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "platform/CheatPanel.h"
#include "platform/OrvCanvas.h"
#include "platform/PopupExitGame.h"
#include "ui/ButtonController.h"
#include "ui/UiLayout.h"

namespace {

using Engine::RectTransform;
using Engine::SpriteId;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiLayout;

// Colours are red, green, blue and alpha from 0 to 1. The Top and Bottom pairs are passed together
// to Gradient; kDim's alpha of 0.45 lets the game show through behind a window.
constexpr glm::vec4 kPaper{1.0f, 0.985f, 0.955f, 1.0f};
constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
constexpr glm::vec4 kSoftPlum{0.5f, 0.43f, 0.6f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDim{0.22f, 0.16f, 0.32f, 0.45f};
constexpr glm::vec4 kToast{0.3f, 0.22f, 0.42f, 0.92f};
constexpr glm::vec4 kOrangeTop{1.0f, 0.74f, 0.36f, 1.0f};
constexpr glm::vec4 kOrangeBottom{1.0f, 0.52f, 0.2f, 1.0f};
constexpr glm::vec4 kLilacTop{0.8f, 0.74f, 1.0f, 1.0f};
constexpr glm::vec4 kLilacBottom{0.62f, 0.53f, 0.95f, 1.0f};
constexpr glm::vec4 kMintTop{0.62f, 0.92f, 0.8f, 1.0f};
constexpr glm::vec4 kMintBottom{0.38f, 0.78f, 0.66f, 1.0f};
constexpr glm::vec4 kRoseTop{1.0f, 0.68f, 0.62f, 1.0f};
constexpr glm::vec4 kRoseBottom{0.98f, 0.47f, 0.52f, 1.0f};

void Gradient(RectTransform& rect, const glm::vec4& top, const glm::vec4& bottom) {
    rect.GetGameObject().AddComponent<UIGradient>().SetColors({UIGradient::Entry{top, bottom, 0.0f}}, 1.0f);
}

// A rounded button with a gradient and a white label; the tint dims it while pressed.
ButtonController& Button(RectTransform& parent, const char* name, std::u8string_view text, glm::vec2 size,
                         glm::vec2 position, const glm::vec4& top, const glm::vec4& bottom,
                         float fontSize = 58) {
    auto& rect = UiLayout::Box(name, parent, size, position);
    UiLayout::Picture(rect, SpriteId::Button, static_cast<int>(size.y), kWhite);
    Gradient(rect, top, bottom);
    // The label box is 40 units narrower and 20 lower than the button and sits 6 up: a 340 by 150
    // button gets a 300 by 130 label.
    UiLayout::Label(UiLayout::Box("Label", rect, {size.x - 40, size.y - 20}, {0, 6}), text, fontSize, kWhite,
                    true, true);
    auto& button = rect.GetGameObject().AddComponent<ButtonController>();
    Engine::ColorBlock colors;
    colors.pressed = {0.88f, 0.88f, 0.88f, 1.0f};
    colors.highlighted = kWhite;
    colors.disabled = kWhite;
    button.SetColors(colors);
    return button;
}

// A square button with an icon in place of a label. Unlike Button it takes an anchor, so it can be
// tied to a window's corner or a screen edge, with the position counted from there.
ButtonController& RoundButton(RectTransform& parent, const char* name, SpriteId icon, float size,
                              glm::vec2 position, glm::vec2 anchor, const glm::vec4& top,
                              const glm::vec4& bottom) {
    auto& rect = UiLayout::Box(name, parent, glm::vec2(size), position, anchor);
    UiLayout::Picture(rect, SpriteId::IconButton, static_cast<int>(size), kWhite);
    Gradient(rect, top, bottom);
    // The icon takes 56% of the button and sits 3% up. A size of 110 gives a box of 61.6 units
    // and, after the cast, a picture size of 61.
    auto& glyph = UiLayout::Box("Icon", rect, glm::vec2(size * 0.56f), {0, size * 0.03f});
    // The icon takes no touches, so the button's own picture beneath it receives them.
    UiLayout::Picture(glyph, icon, static_cast<int>(size * 0.56f), kWhite).SetRaycastTarget(false);
    auto& button = rect.GetGameObject().AddComponent<ButtonController>();
    Engine::ColorBlock colors;
    colors.pressed = {0.88f, 0.88f, 0.88f, 1.0f};
    colors.highlighted = kWhite;
    button.SetColors(colors);
    return button;
}

// A paper window with a ribbon title.
// A gradient stops when its object is deactivated, so a window that is switched on and off gets a
// plain ribbon.
RectTransform& Window(RectTransform& parent, const char* name, glm::vec2 size, std::u8string_view title,
                      bool gradient = true) {
    auto& window = UiLayout::Box(name, parent, size);
    UiLayout::Picture(window, SpriteId::Panel, 192, kPaper);
    // Anchored to the middle of the window's top edge, so the title stays there whatever height
    // the window has.
    auto& ribbon = UiLayout::Box("Ribbon", window, {600, 140}, {0, 0}, {0.5f, 1});
    // Without a gradient the ribbon itself carries the rose colour; with one it stays white and
    // Gradient supplies the colours.
    UiLayout::Picture(ribbon, SpriteId::Button, 140, gradient ? kWhite : kRoseBottom).SetRaycastTarget(false);
    if (gradient) Gradient(ribbon, kRoseTop, kRoseBottom);
    UiLayout::Label(UiLayout::Box("Title", ribbon, {560, 120}, {0, 8}), title, 64, kWhite, true, true);
    return window;
}

// Adds a full-size child with an OrvCanvas on it. The role has to be set here, while the tree is
// being built, because the element registers and sets itself up by CanvasType when it is created.
// Callers that need a small button shrink the rectangle afterwards.
OrvCanvas& Element(RectTransform& root, const char* name, OrvCanvasType type) {
    auto& rect = UiLayout::Stretched(name, root);
    auto& element = rect.GetGameObject().AddComponent<OrvCanvas>();
    element.CanvasType = type;
    return element;
}

void BuildOther(RectTransform& root) {
    OrvCanvas& other = Element(root, "Orv Other", OrvCanvasType::other);
    RectTransform& area = *other.GetGameObject().GetComponent<RectTransform>();
    // Where the ad layer draws its native and mini video adverts; placed over a screen's target.
    other.miniVideoRect = UiLayout::Box("MiniVideoRect", area, {300, 400}, {-190, 420}, {1, 0});
    // The position here is only a starting one: the first ShowNative with a target moves and
    // resizes the rectangle.
    other.nativeRect = UiLayout::Box("NativeRect", area, {900, 300}, {0, 260}, {0.5f, 0});
    auto& banner = UiLayout::Box("FakeBanner", area, {1080, 160}, {0, 80}, {0.5f, 0});
    // Starts switched off; the element keeps a handle to the object so that it can still be
    // reached.
    banner.GetGameObject().SetActive(false);
    other.fakeBanner = Engine::Handle<Engine::GameObject>(&banner.GetGameObject());
    // The test panel's door, there only in a cheat build.
    auto& cheat =
        RoundButton(area, "CheatBtn", SpriteId::Gear, 110, {90, 0}, {0, 0.62f}, kMintTop, kMintBottom);
    other.cheatBtn = cheat;
}

void BuildTips(RectTransform& root) {
    OrvCanvas& tips = Element(root, "Orv Tips", OrvCanvasType::tips);
    auto& group = tips.GetGameObject().AddComponent<Engine::CanvasGroup>();
    // The toast is hidden by zero alpha and its object stays active, so the element can register
    // and ShowTip has something to make visible.
    group.SetAlpha(0.0f);
    // The element stretches over the whole screen and lies on top of everything, so it must let
    // touches through, or it would block the whole game.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& pill = UiLayout::Box("Pill", *tips.GetGameObject().GetComponent<RectTransform>(), {700, 130},
                               {0, 0}, {0.5f, 0.3f});
    UiLayout::Picture(pill, SpriteId::Pill, 130, kToast).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Text", pill, {640, 110}, {0, 2}), u8"", 50, kWhite, true);
}

// Builds two elements, the window first, because the button element needs a handle to it. The
// window is later switched on and off as a whole, which is why it asks for the plain ribbon.
void BuildFeedback(RectTransform& root) {
    OrvCanvas& window = Element(root, "Orv FeedbackWin", OrvCanvasType::feedbackWin);
    RectTransform& windowArea = *window.GetGameObject().GetComponent<RectTransform>();
    // Added before the card, so it lies behind it and covers the rest of the screen.
    auto& dim = UiLayout::Stretched("Dim", windowArea);
    dim.GetGameObject().AddComponent<Engine::Image>().SetColor(kDim);
    RectTransform& card = Window(windowArea, "Window", {860, 600}, u8"意见反馈", false);
    auto& info = UiLayout::Box("Info", card, {740, 260}, {0, 10});
    // Empty at build time; the element gets the handle so that it can fill in the text.
    window.txtFeedBackInfo = UiLayout::Label(info, u8"", 46, kSoftPlum, false);
    window.btnFeedBackClose = RoundButton(card, "Close", SpriteId::Cross, 100, {-40, -60}, {1, 1},
                                          {1, 0.78f, 0.76f, 1}, {0.97f, 0.6f, 0.62f, 1});

    OrvCanvas& button = Element(root, "Orv FeedbackBtn", OrvCanvasType::feedbackBtn);
    RectTransform& area = *button.GetGameObject().GetComponent<RectTransform>();
    // Replaces the full-screen stretch from Element with a 200 by 96 button at the right edge, 70%
    // of the way up. Left stretched, the picture would cover the screen.
    area.SetPointAnchored({1, 0.7f}, {200, 96}, {-120, 0});
    UiLayout::Picture(area, SpriteId::Pill, 96, kWhite);
    Gradient(area, kLilacTop, kLilacBottom);
    UiLayout::Label(UiLayout::Stretched("Label", area), u8"反馈", 46, kWhite, true, true);
    button.feedBackWin = Engine::Handle<Engine::GameObject>(&window.GetGameObject());
    // The window starts closed, and the button's feedBackWin handle is the link used to open it.
    window.GetGameObject().SetActive(false);
}

void BuildOppoCenter(RectTransform& root) {
    OrvCanvas& center = Element(root, "Orv OppoCenter", OrvCanvasType::oppoCenter);
    RectTransform& area = *center.GetGameObject().GetComponent<RectTransform>();
    // Shrinks the stretched element to a 124-unit tile on the right edge, at 62% of the height,
    // below the feedback button at 70%.
    area.SetPointAnchored({1, 0.62f}, {124, 124}, {-90, 0});
    UiLayout::Picture(area, SpriteId::IconButton, 124, kWhite);
    Gradient(area, kOrangeTop, kOrangeBottom);
    UiLayout::Picture(UiLayout::Box("Icon", area, {70, 70}, {0, 6}), SpriteId::Star, 70, kWhite)
        .SetRaycastTarget(false);
    // The caption is 90 units below the tile's middle, past its half height of 62, so it stands
    // under the tile and not on it.
    UiLayout::Label(UiLayout::Box("Label", area, {220, 60}, {0, -90}), u8"更多游戏", 36, kPlum, true);
}

// The pop-up is a child object with its own CanvasGroup, kept apart from the element. The element
// points to it through exitGame, which is what OrvCanvasRegistry::ExitGame hands out.
void BuildExit(RectTransform& root) {
    OrvCanvas& exit = Element(root, "Orv Exit", OrvCanvasType::exit);
    auto& popupRect =
        UiLayout::Stretched("PopupExitGame", *exit.GetGameObject().GetComponent<RectTransform>());
    popupRect.GetGameObject().AddComponent<Engine::CanvasGroup>();
    auto& dim = UiLayout::Stretched("Dim", popupRect);
    dim.GetGameObject().AddComponent<Engine::Image>().SetColor(kDim);  // also keeps touches off the game
    RectTransform& window = Window(popupRect, "Window", {860, 640}, u8"退出游戏");
    UiLayout::Label(UiLayout::Box("Message", window, {760, 140}, {0, 70}), u8"确定要退出游戏吗？", 54, kPlum,
                    true);
    UiLayout::Label(UiLayout::Box("Hint", window, {760, 80}, {0, -10}), u8"进度已自动保存", 40, kSoftPlum,
                    false);
    auto& popup = popupRect.GetGameObject().AddComponent<PopupExitGame>();
    popup.window = window;
    // The two buttons stand 370 units apart and are 340 wide, which leaves a gap of 30 between
    // them. Changing a width means moving both positions.
    popup.btnCancel = Button(window, "Cancel", u8"取消", {340, 150}, {-185, -185}, kLilacTop, kLilacBottom);
    popup.btnSure = Button(window, "Sure", u8"退出", {340, 150}, {185, -185}, kOrangeTop, kOrangeBottom);
    popup.btnClose = RoundButton(window, "Close", SpriteId::Cross, 100, {-40, -60}, {1, 1},
                                 {1, 0.78f, 0.76f, 1}, {0.97f, 0.6f, 0.62f, 1});
    exit.exitGame = popup;
}

// Not an OrvCanvas element: the panel has its own component, which receives a handle to each
// button. A new test button needs a field in CheatPanel as well as a place here.
void BuildCheatPanel(RectTransform& root) {
    auto& area = UiLayout::Stretched("CheatPanel", root);
    area.GetGameObject().AddComponent<Engine::CanvasGroup>();
    auto& dim = UiLayout::Stretched("Dim", area);
    dim.GetGameObject().AddComponent<Engine::Image>().SetColor(kDim);
    RectTransform& window = Window(area, "Window", {900, 860}, u8"测试面板");
    auto& panel = area.GetGameObject().AddComponent<CheatPanel>();
    // Six buttons share this size in two columns and three rows. Columns are 390 units apart,
    // leaving a gap of 30; rows are 165 apart, leaving 25.
    const glm::vec2 size{360, 140};
    panel.btnMoney =
        Button(window, "Money", u8"加1000宝石", size, {-195, 250}, kOrangeTop, kOrangeBottom, 50);
    panel.btnWin = Button(window, "Win", u8"直接胜利", size, {195, 250}, kMintTop, kMintBottom, 50);
    panel.btnShop = Button(window, "Shop", u8"下关商店", size, {-195, 85}, kLilacTop, kLilacBottom, 50);
    panel.btnGift = Button(window, "Gift", u8"下关奖励", size, {195, 85}, kLilacTop, kLilacBottom, 50);
    panel.btnBonus = Button(window, "Bonus", u8"下关奖励关", size, {-195, -80}, kLilacTop, kLilacBottom, 50);
    panel.btnCancel = Button(window, "Cancel", u8"取消强制", size, {195, -80}, kRoseTop, kRoseBottom, 50);
    // Spans both columns: two widths of 360 and the gap of 30 make 750.
    auto& ad = Button(window, "Ad", u8"关闭广告", {750, 140}, {0, -265}, kMintTop, kMintBottom, 50);
    panel.btnAd = ad;
    // The button's only text is the label made by Button, so this lookup finds it and the panel
    // can reach it directly.
    panel.txtAd = ad.GetGameObject().GetComponentInChildren<Engine::Text>(true);
    panel.btnClose = RoundButton(window, "Close", SpriteId::Cross, 100, {-40, -60}, {1, 1},
                                 {1, 0.78f, 0.76f, 1}, {0.97f, 0.6f, 0.62f, 1});
}

Engine::GameObject& Build(Engine::Runtime& runtime) {
    Engine::GameObject& root = runtime.CreateGameObject(OrvOverlayBuilder::kRootName);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(OrvOverlayBuilder::kSortingOrder);
    // The sizes and positions in the functions above are in units of a 1080 by 1920 portrait
    // layout; the match value of 0.5 weighs width and height equally when the canvas scales to the
    // real screen.
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& rect = canvas.GetRectTransform();
    BuildOther(rect);
    BuildFeedback(rect);
    BuildOppoCenter(rect);
    // Comes after the advert, feedback and more-games parts, so the open panel covers them, and
    // before the exit pop-up, which can still appear over it.
    BuildCheatPanel(rect);
    BuildExit(rect);
    BuildTips(rect);  // last: over everything, the exit pop-up included
    return root;
}

}  // namespace

// Safe to call repeatedly: later calls return the first overlay and build nothing. The lookup goes
// by name, so no other object may be called kRootName.
Engine::GameObject& OrvOverlayBuilder::Instantiate(Engine::Runtime& runtime) {
    // Kept across scene loads, so a game scene loaded again finds the one it made.
    if (Engine::GameObject* existing = runtime.Find(kRootName)) return *existing;
    Engine::GameObject& root = runtime.Instantiate(Engine::Template(kRootName, Build));
    // Without this the overlay would go with its scene, and the elements registered from it would
    // be lost.
    runtime.DontDestroyOnLoad(root);
    return root;
}
