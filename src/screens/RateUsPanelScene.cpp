/*
 * Builds the rate-us pop-up in code and registers that builder under the panel's scene name. Build
 * makes a canvas root carrying the RateUsPanel, fills its content with the dim backdrop and the
 * window, then hands the parts to the panel and adds the show and hide tweens. The panel has to be
 * on the root before WindowShowHide, which looks for it there.
 */
#include "screens/RateUsPanelScene.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PanelKit.h"
#include "screens/RateUsPanel.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/SafeArea.h"
#include "ui/UiLayout.h"

namespace {

using namespace Engine;
using K = PanelKit;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiLayout;

constexpr float kWindowRestY = 0.0f;
// Both the window's built position and the start of its show tween, so the window does not jump
// when the show begins.
constexpr float kWindowAwayY = -1500.0f;
// Also given to the panel as its unlit colour, so a star looks the same when built and when
// SetStars turns it off.
constexpr glm::vec4 kUnlitStar{0.87f, 0.85f, 0.93f, 1.0f};

void Build() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(Game::GameScenes::RateUsPanel);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(20);  // over the in-level panel, which stays
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<RateUsPanel>();

    auto& content = UiLayout::Stretched("Content", root);
    // Inactive from the start, so what is built under it stays unseen until the content is
    // activated.
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());
    auto& dim = UiLayout::Stretched("Dim", content);
    // Alpha 0 matches the start of the fade that WindowShowHide adds.
    dim.GetGameObject().AddComponent<Image>().SetColor({K::kDim.r, K::kDim.g, K::kDim.b, 0});
    auto& safe = UiLayout::Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    auto& window = UiLayout::Box("Window", safe, {900, 780}, {0, kWindowAwayY});
    UiLayout::Picture(window, SpriteId::Panel, 192, K::kPaper).SetRaycastTarget(true);
    auto& ribbon = UiLayout::Box("Title", window, {520, 124}, {0, 385});
    UiLayout::Picture(ribbon, SpriteId::Pill, 124, K::kRose).SetRaycastTarget(false);
    UiLayout::Label(UiLayout::Box("Label", ribbon, {500, 110}, {0, 4}), u8"给我们评分", 60, K::kWhite, true,
                    true);
    UiLayout::Label(UiLayout::Box("Message", window, {780, 100}, {0, 220}), u8"喜欢这个游戏吗？", 50,
                    K::kPlum, true);

    std::vector<ButtonController*> stars;
    for (int i = 0; i < 5; ++i) {
        // Star 2 sits in the centre: i = 0 gives x -310 and i = 4 gives 310, which leaves 15
        // between stars 140 wide.
        auto& rect = UiLayout::Box("Star", window, {140, 140}, {static_cast<float>(i - 2) * 155.0f, 50});
        stars.push_back(&K::ColouredButton(rect, SpriteId::Star, 140, kUnlitStar));
    }

    auto& rateRect = UiLayout::Box("Rate", window, {520, 156}, {0, -170});
    ButtonController& rate = K::ColouredButton(rateRect, SpriteId::Button, 156, K::kOrange);
    UiLayout::Label(UiLayout::Box("Label", rateRect, {480, 130}, {0, 8}), u8"评分", 62, K::kWhite, true,
                    true);

    // A plain cross that fades in once it may be touched.
    auto& closeRect = UiLayout::Box("Close", window, {96, 96}, {385, 300});
    Image* crossImage = &UiLayout::Picture(closeRect, SpriteId::Cross, 72, K::kSoftPlum);
    // Adds the ButtonController that RateUsPanel::Init looks up on the cross image's object to
    // bind Close.
    K::Pressable(closeRect);

    // The stars must be in left-to-right order, because a star's place in the list is its rating
    // minus one.
    panel.SetParts({stars, crossImage, &rate, K::kGold, kUnlitStar});
    K::WindowShowHide(rootObject, window, dim, kWindowRestY, kWindowAwayY);
}

}  // namespace

void RateUsPanelScene::Register() {
    SceneManager::Register(Game::GameScenes::RateUsPanel, [](Scene&) { Build(); });
}
