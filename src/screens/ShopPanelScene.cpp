/*
 * Builds the object trees of the mini shop and of the new-skin panel in code. Register only stores
 * a builder under each scene name, and the scene manager runs it later. Both builders start from
 * PanelFrame, fill a window, hand the live parts to the panel and finish by giving the window to
 * the show and hide animation. The card functions are not called while building: the shop keeps
 * them as templates and calls them for each cell it needs.
 */
#include "screens/ShopPanelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PanelKit.h"
#include "screens/PickUpCompletePanel.h"
#include "screens/PickUpItem.h"
#include "screens/ShopPanel.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/SafeArea.h"
#include "ui/UiLayout.h"

namespace {

using namespace Engine;
using K = PanelKit;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiLayout;

// The windows are built at the away position and rest at the other, a travel of 1580 units. The
// same constants go to the builder and to the animation, so the start of the slide matches where
// the window was placed.
constexpr float kWindowRestY = -20.0f;
constexpr float kWindowAwayY = -1600.0f;
constexpr glm::vec2 kCell{280, 430};
constexpr glm::vec4 kGreen{0.45f, 0.82f, 0.55f, 1.0f};
constexpr glm::vec4 kPoor{0.78f, 0.76f, 0.84f, 1.0f};

// The card every cell shares: a rounded frame and the skin icon, inset from the top and bottom.
PickUpItem& Card(RectTransform& content, const char* name, PickUpItemType type, const glm::vec4& frame) {
    // Makes only what the cards have in common. Each caller adds its own press target and lower
    // strip, then passes those parts in a second SetParts call.
    auto& rect = RectTransform::Create(name, content);
    rect.SetPointAnchored({0.5f, 0.5f}, kCell);
    UiLayout::Picture(rect, SpriteId::CellFrame, 132, frame);
    auto& item = rect.GetGameObject().AddComponent<PickUpItem>();
    item.pickUpItemType = type;
    // Insets for this card's size: the icon sits above the price.
    item.popItSize = {30, 150, 220};
    item.backSize = {40, 160, 200};
    item.activePrice = K::kOrange;
    item.nonActivePrice = kPoor;
    auto& iconRect = RectTransform::Create("Icon", rect);
    // Centred across and stretched from bottom to top, so the icon's height follows the card while
    // its width is set apart from it.
    iconRect.SetAnchors({0.5f, 0}, {0.5f, 1});
    Image& icon = iconRect.GetGameObject().AddComponent<Image>();
    // The icon must not catch presses, or it would cover the card beneath it.
    icon.SetRaycastTarget(false);
    // Only the icon is given here. The later calls pass null in its place, which relies on a null
    // leaving an earlier part alone.
    item.SetParts({nullptr, nullptr, &icon, nullptr, nullptr});
    return item;
}

PickUpItem& CoinItem(RectTransform& content) {
    PickUpItem& item = Card(content, "Coin Item", PickUpItemType::Coin, K::kWhite);
    auto& rect = *item.GetGameObject().GetComponent<RectTransform>();
    // The whole card is the button, which is why the pill and gem pictures laid over it take no
    // raycasts.
    ButtonController& cell = K::Pressable(rect);
    auto& back = UiLayout::Box("Price", rect, {220, 92}, {0, 70}, {0.5f, 0});
    Image& priceBack = UiLayout::Picture(back, SpriteId::Pill, 92, K::kOrange);
    priceBack.SetRaycastTarget(false);
    auto& gem = UiLayout::Box("Gem", back, {64, 64}, {-62, 4});
    UiLayout::Picture(gem, SpriteId::GemCyan, 64, K::kWhite).SetRaycastTarget(false);
    // The number is only a starting text; ShopPanel::Init sets the real price on both coin cells.
    Text& price =
        UiLayout::Label(UiLayout::Box("Label", back, {120, 80}, {30, 4}), u8"100", 46, K::kWhite, true, true);
    item.SetParts({nullptr, &cell, nullptr, &price, &priceBack});
    return item;
}

PickUpItem& AdsItem(RectTransform& content) {
    PickUpItem& item = Card(content, "Ads Item", PickUpItemType::Ads, K::kLilac);
    auto& rect = *item.GetGameObject().GetComponent<RectTransform>();
    auto& buttonRect = UiLayout::Box("Advert", rect, {220, 92}, {0, 70}, {0.5f, 0});
    // Unlike on the other cards, only this strip is pressable, so a touch on the skin's picture
    // does not start an advert. That is also why the button goes into the first slot of SetParts
    // and not the second.
    ButtonController& button = K::ColouredButton(buttonRect, SpriteId::Pill, 92, K::kViolet);
    auto& camera = UiLayout::Box("Camera", buttonRect, {58, 58}, {-60, 4});
    UiLayout::Picture(camera, SpriteId::VideoCamera, 58, K::kWhite).SetRaycastTarget(false);
    // The button gets the camera object itself, so it can manage the icon along with its advert
    // state.
    button.SetAdsIcon(&camera.GetGameObject());
    UiLayout::Label(UiLayout::Box("Label", buttonRect, {120, 80}, {32, 4}), u8"免费", 44, K::kWhite, true,
                    true);
    item.SetParts({&button, nullptr, nullptr, nullptr, nullptr});
    return item;
}

// The card stays pressable although it is taken: the Claimed type leads OnItemClick to the error
// sound and to nothing being charged.
PickUpItem& Claimed(RectTransform& content, const glm::vec4& badge) {
    PickUpItem& item = Card(content, "Claimed Item", PickUpItemType::Claimed, {0.92f, 0.98f, 0.93f, 1.0f});
    auto& rect = *item.GetGameObject().GetComponent<RectTransform>();
    ButtonController& cell = K::Pressable(rect);
    auto& tag = UiLayout::Box("Taken", rect, {220, 92}, {0, 70}, {0.5f, 0});
    UiLayout::Picture(tag, SpriteId::Pill, 92, badge).SetRaycastTarget(false);
    auto& tick = UiLayout::Box("Tick", tag, {56, 56}, {-66, 4});
    UiLayout::Picture(tick, SpriteId::Check, 56, K::kWhite).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", tag, {130, 80}, {28, 4}), u8"已领取", 40, K::kWhite, true, true);
    item.SetParts({nullptr, &cell, nullptr, nullptr, nullptr});
    // A taken card shows at once: it replaces one already shown.
    return item;
}
// A cell template is a plain function pointer and cannot carry a badge colour, so each colour
// needs its own function. This one marks a card paid for with crystals and is the fallback when no
// other template is given.
PickUpItem& ClaimedItem(RectTransform& content) {
    return Claimed(content, K::kOrange);
}
// Used for the card whose skin was opened by an advert.
PickUpItem& ClaimedItemGreen(RectTransform& content) {
    return Claimed(content, kGreen);
}

// Holds references to objects that live in the runtime; it is a short-lived bundle for the builder
// and owns nothing.
struct Frame {
    GameObject& root;
    RectTransform& safe;
    RectTransform& dim;
};

// Returns the shared frame and hands the new panel back through the pointer argument, from which
// the panel type is also deduced.
template <class Panel>
Frame PanelFrame(const char* name, Panel*& panel) {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(name);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    // The panel sits on the root and not under the content, so it stays active while the content
    // is switched off.
    panel = &rootObject.AddComponent<Panel>();
    auto& content = UiLayout::Stretched("Content", root);
    // Built inactive, so nothing flashes up before the panel is shown.
    content.GetGameObject().SetActive(false);
    panel->SetDummy(&content.GetGameObject());
    // Made before the safe area, so it draws behind the window, and placed outside it, so the
    // dimming reaches the screen's edges. It starts with no alpha, leaving the darkening to the
    // show animation.
    auto& dim = UiLayout::Stretched("Dim", content);
    dim.GetGameObject().AddComponent<Image>().SetColor({K::kDim.r, K::kDim.g, K::kDim.b, 0});
    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();
    return {rootObject, safe, dim};
}

void BuildShop() {
    ShopPanel* panel = nullptr;
    Frame frame = PanelFrame(Game::GameScenes::ShopPanel, panel);

    // Anchored to the safe area's top right corner and not to the window, so the counter stays put
    // while the window slides.
    auto& coinPanel = UiLayout::Box("Money", frame.safe, {300, 104}, {-190, -80}, {1, 1});
    UiLayout::Picture(coinPanel, SpriteId::Pill, 104, {1, 1, 1, 0.92f}).SetRaycastTarget(false);
    auto& gem = UiLayout::Box("Gem", coinPanel, {120, 120}, {-130, 4});
    Image& moneyImage = UiLayout::Picture(gem, SpriteId::GemCyan, 120, K::kWhite);
    moneyImage.SetRaycastTarget(false);
    // The zero stands only until ShowMoney writes the balance during Init.
    Text& money =
        UiLayout::Label(UiLayout::Box("Count", coinPanel, {190, 104}, {38, 0}), u8"0", 50, K::kPlum, true);

    auto& window = UiLayout::Box("Window", frame.safe, {1000, 900}, {0, kWindowAwayY});
    // The window takes raycasts so that a press on its bare paper does not fall through to
    // whatever lies behind.
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper).SetRaycastTarget(true);
    auto& ribbon = UiLayout::Box("Title", window, {520, 124}, {0, 445});
    UiLayout::Picture(ribbon, SpriteId::Pill, 124, K::kRose).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", ribbon, {500, 110}, {0, 4}), u8"限时商店", 64, K::kWhite, true,
                    true);
    UiLayout::Label(UiLayout::Box("Message", window, {860, 90}, {0, 320}), u8"挑一个新皮肤吧！", 46,
                    K::kSoftPlum, false);

    // Three cards of 280 with two gaps of 30 need 900 units, which fits the 920 width. A wider
    // card or a fourth one would need a new width here.
    auto& cells = UiLayout::Box("Cells", window, {920, kCell.y}, {0, 40});
    auto& row = cells.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(30);
    row.SetChildAlignment(Alignment::MiddleCenter);

    auto& nextRect = UiLayout::Box("Next", window, {520, 156}, {0, -320});
    ButtonController& next = K::ColouredButton(nextRect, SpriteId::Button, 156, K::kOrange);
    UiLayout::Label(UiLayout::Box("Label", nextRect, {480, 130}, {0, 8}), u8"继续", 62, K::kWhite, true,
                    true);

    // Shares its place with the next button. They do not collide because Init hides next, and a
    // cell click hides this one before showing next.
    auto& noThanksRect = UiLayout::Box("No Thanks", window, {360, 90}, {0, -320});
    // A bare text is a poor target, so an invisible image gives the button a touch area of 360 by
    // 90.
    noThanksRect.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // the touch area
    auto& noThanks = noThanksRect.GetGameObject().AddComponent<ButtonController>();
    noThanks.SetTransition(SelectableTransition::None);
    UiLayout::Label(UiLayout::Stretched("Label", noThanksRect), u8"不了，谢谢", 44, K::kSoftPlum, false);

    // Must be set before Init, which reads it as the fade's target; it replaces the panel's
    // half-transparent white.
    panel->noThanksColor = K::kSoftPlum;
    // The values fill Parts by position, so this list must keep the order of the struct's fields.
    // The four card functions share one type, and swapping two of them would still compile.
    panel->SetParts({&coinPanel, &moneyImage, &money, &CoinItem, &AdsItem, &ClaimedItem, &ClaimedItemGreen,
                     &cells, &next, &noThanks});
    K::WindowShowHide(frame.root, window, frame.dim, kWindowRestY, kWindowAwayY);
}

// Follows the shop's pattern with a simpler window: the panel needs just the icon image, which
// starts without a texture here and is handed over for the panel to fill.
void BuildPickUpComplete() {
    PickUpCompletePanel* panel = nullptr;
    Frame frame = PanelFrame(Game::GameScenes::PickUpCompletePanel, panel);
    auto& window = UiLayout::Box("Window", frame.safe, {860, 900}, {0, kWindowAwayY});
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper).SetRaycastTarget(true);
    auto& ribbon = UiLayout::Box("Title", window, {520, 124}, {0, 445});
    UiLayout::Picture(ribbon, SpriteId::Pill, 124, kGreen).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", ribbon, {500, 110}, {0, 4}), u8"获得新皮肤", 60, K::kWhite, true,
                    true);
    // Made before the skin icon at the same position, so the glow draws behind it and shows around
    // its edges.
    auto& glow = UiLayout::Box("Glow", window, {560, 560}, {0, 90});
    UiLayout::Picture(glow, SpriteId::Glow, 256, {1.0f, 0.9f, 0.55f, 0.7f}).SetRaycastTarget(false);
    auto& iconRect = UiLayout::Box("Skin", window, {380, 380}, {0, 90});
    Image& icon = iconRect.GetGameObject().AddComponent<Image>();
    icon.SetRaycastTarget(false);
    panel->SetItemImage(icon);
    auto& nextRect = UiLayout::Box("Next", window, {520, 156}, {0, -300});
    ButtonController& next = K::ColouredButton(nextRect, SpriteId::Button, 156, K::kOrange);
    UiLayout::Label(UiLayout::Box("Label", nextRect, {480, 130}, {0, 8}), u8"继续", 62, K::kWhite, true,
                    true);
    // The logic copies this handle, so a press that arrives after the panel is gone does nothing.
    Handle<PickUpCompletePanel> self(*panel);
    next.SetButtonLogic([self] {
        if (PickUpCompletePanel* p = self.Get()) p->NextButtonClick();
    });
    K::WindowShowHide(frame.root, window, frame.dim, kWindowRestY, kWindowAwayY);
}

}  // namespace

void ShopPanelScene::Register() {
    // The scene argument is unused because PanelFrame creates its objects through the current
    // runtime. Both names must be registered before anything asks to show these panels.
    SceneManager::Register(Game::GameScenes::ShopPanel, [](Scene&) { BuildShop(); });
    SceneManager::Register(Game::GameScenes::PickUpCompletePanel, [](Scene&) { BuildPickUpComplete(); });
}
