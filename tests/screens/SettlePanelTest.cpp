/*
 * Checks how the settle screen pays out: fivefold on the first settle, the base reward or fivefold
 * on later ones, and once per opening whatever is tapped. SetUp builds the camera, the screen and
 * the service container, and Open asks the resolved GameUiManager for the panel. Time comes from a
 * manual clock that Frames moves together with the runtime, so the no-thanks delay is crossed
 * without real waiting. Payments are read back from the stored crystal count.
 */
#include "screens/SettlePanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "screens/GameUiManager.h"
#include "screens/SettlePanelLayout.h"
#include "screens/UiDataConfig.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"

namespace {

// The settle screen from its layout, shown by the game's panel manager, paying through the
// crystal flights (which land at once here: no collect controller).
struct SettlePanelTest : ::testing::Test {
    // Declared before the runtime, whose options take it: members are built in this order.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerCrystals, StoredKeys::kFirstSettle};
    GameUiManager* ui = nullptr;
    int noThanksDelayMs = 0;

    void SetUp() override {
        Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
        // Stops SetUp here if the asset did not load, as the next line reads through the pointer.
        ASSERT_NE(hub, nullptr);
        // Read from the configuration so that the waits below follow the delay when it is changed
        // there.
        noThanksDelayMs = hub->UiDataConfig()->NoThanksButtonShowDelay();
        rt.Module<Engine::Screen>().SetSize(540, 960);
        rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        SettlePanelLayout::Register();
        auto& container = rt.Module<Engine::ServiceContainer>();
        // Both services are bound before Build, and resolved only after the container is built and
        // attached to the scenes.
        GameUiManager::Bind(container);
        CoinManager::Bind(container);
        container.Build();
        container.AttachToScenes();
        ui = container.Resolve<GameUiManager>();
        // The crystals fly to the in-level panel's icon; any object serves.
        container.Resolve<CoinManager>()->SetCoinPanel(&rt.CreateGameObject("Icon").GetTransform());
    }
    SettlePanel& Open() {
        ui->ShowUiPanel(Game::GameScenes::SettlePanel, false);
        // Gives the panel manager a few frames to bring the panel up before it is searched for.
        Frames(4);
        auto* panel = rt.FindObjectOfType<SettlePanel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    void Frames(int n, double ms = 1000.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the frame that follows already sees the new time; both
            // advance by the same amount.
            clock->AdvanceMilliseconds(ms);
            rt.Step(static_cast<float>(ms / 1000.0));
        }
    }
    int Crystals() { return Engine::Store::Get().GetInt(StoredKeys::kPlayerCrystals, 0); }
    static bool Shown(const Engine::Handle<Quillmont::Core::Ui::ButtonController>& b) {
        // An empty handle counts as not shown. Only the button's own active flag is read, not
        // those of its parents.
        return b && b->GetGameObject().ActiveSelf();
    }
};

TEST_F(SettlePanelTest, TheFirstSettleIsAFreeFiveFoldWithNoNoThanksAndPaysOnceHoweverOftenItIsTapped) {
    SettlePanel& panel = Open();
    EXPECT_TRUE(SettlePanel::IsFirstSettle());
    EXPECT_TRUE(Shown(panel.firstButtonController));
    EXPECT_FALSE(Shown(panel.buttonController));
    Frames(120);  // well past the no-thanks delay: it never appears
    EXPECT_FALSE(panel.skipButtonController->Interactable());
    EXPECT_EQ(panel.skipButton->Color().a, 0.0f);

    // Three choices in a row: the first one settles the screen, and the other two must add nothing
    // to the fivefold payment.
    panel.AdReward();
    panel.AdReward();
    panel.Skip();
    EXPECT_EQ(Crystals(), 5 * SettlePanel::kDefaultRewardCoinCounts);
    // The stored 1 marks the free settle as used, which is why IsFirstSettle turns false right
    // after.
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kFirstSettle, 0), 1);
    EXPECT_FALSE(SettlePanel::IsFirstSettle());
    EXPECT_FALSE(panel.firstButtonController->Interactable());
}

TEST_F(SettlePanelTest, LaterSettlesFadeNoThanksInAfterItsDelayAndPayTheBaseRewardOnce) {
    SettlePanel::SetFirstSettle(false);
    SettlePanel& panel = Open();
    EXPECT_FALSE(Shown(panel.firstButtonController));
    EXPECT_FALSE(Shown(panel.buttonController)) << "no advert is ready";
    EXPECT_FALSE(panel.skipButtonController->Interactable());
    // Dividing by 17 rather than 16.7 and taking six off stays short of the delay, even with the
    // four frames of Open. With a delay of 1000 ms: 58 - 6 + 4 = 56 frames, about 933 ms.
    Frames(noThanksDelayMs / 17 - 6);
    EXPECT_FALSE(panel.skipButtonController->Interactable()) << "still inside the delay";
    Frames(30);
    EXPECT_TRUE(panel.skipButtonController->Interactable());
    // The text comes to rest at half opacity, not at full.
    EXPECT_NEAR(panel.skipButton->Color().a, 0.5f, 1e-3f);

    panel.Skip();
    panel.Skip();
    // An advert reward after the skip must not raise the payment to fivefold.
    panel.AdReward();
    EXPECT_EQ(Crystals(), SettlePanel::kDefaultRewardCoinCounts);
    EXPECT_FALSE(panel.skipButtonController->GetGameObject().ActiveSelf());
}

TEST_F(SettlePanelTest, AChoiceBeforeTheDelayCancelsTheNoThanksFadeIn) {
    SettlePanel::SetFirstSettle(false);
    SettlePanel& panel = Open();
    Frames(5);
    panel.AdReward();
    // Overshoots on purpose: with a delay of 1000 ms this is 62 + 30 = 92 frames, over 1.5 s, so a
    // fade-in that was not cancelled would have shown itself.
    Frames(noThanksDelayMs / 16 + 30);
    EXPECT_FALSE(panel.skipButtonController->GetGameObject().ActiveSelf());
    // The inactive button alone could hide a fade that ran; an alpha of exactly zero shows that it
    // never began.
    EXPECT_EQ(panel.skipButton->Color().a, 0.0f) << "the fade-in never ran";
    EXPECT_EQ(Crystals(), 5 * SettlePanel::kDefaultRewardCoinCounts);
}

}  // namespace
