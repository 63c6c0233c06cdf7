/*
 * Follows the crystals of a watched advert from the payment to the counter on screen. The balance
 * in the player data rises at once, while the counter's text waits for the first crystal to land,
 * so the tests compare the two separately. The fixture boots the real game with quick adverts,
 * SetUp waits for the game panel and fetches the services, and each test then opens a panel over
 * the level. Time passes only through Step, which moves the runtime and the wall clock together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/events/Subscription.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "screens/CustomizePanel.h"
#include "screens/GamePanel.h"
#include "screens/ShopPanel.h"
#include "sdk/OrvAdOverlay.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The shipped game on its first level, with the customize panel or the mini shop opened over it
// and an advert layer that always has a short advert ready; the crystals fly through the real
// collect controller.
class CrystalFlightsTest : public ::testing::Test {
protected:
    // The store is emptied and the advert settings are in place before the loading scene is
    // requested, so the game starts as a new player with these adverts from its first frame.
    CrystalFlightsTest() {
        Engine::Store::Get().Values().DeleteAll();
        OrvSettings ads;
        ads.defaults = {1.0, 0.0};
        ads.failRate = 0.0;
        // A fifth of a second is 12 frames, well inside the 60 that WatchForCoins allows.
        ads.rewardedSeconds = 0.2;
        rt.Module<OrvSdk>().SetSettings(ads);
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }
    ~CrystalFlightsTest() override { Engine::Store::Get().Values().DeleteAll(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            rt.Step(kFrame);
            // The manual clock moves only when told, so it is advanced by the same amount as the
            // runtime; otherwise anything timed by the wall clock would stand still.
            clock->Advance(kFrame);
        }
    }
    template <class Until>
    bool StepUntil(Until until, int frames) {
        // Tests the condition before each step, so one that already holds costs no frame. The last
        // call covers what the final step brought about.
        for (int i = 0; i < frames && !until(); ++i) Step();
        return until();
    }
    // Done here and not in the constructor because fatal assertions need a void function, and
    // because a failure in SetUp keeps the test body from running with null services. The limit is
    // 1200 frames, twenty seconds of game time.
    void SetUp() override {
        ASSERT_TRUE(StepUntil([&] { return rt.FindObjectOfType<GamePanel>() != nullptr; }, 60 * 20));
        auto& container = rt.Module<Engine::ServiceContainer>();
        ui = container.TryResolve<Quillmont::Core::Ui::UiManager>();
        coins = container.TryResolve<CoinManager>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(coins, nullptr);
    }
    CustomizePanel& OpenCustomize() {
        ui->ShowUiPanel(Game::GameScenes::CustomizePanel, true);
        EXPECT_TRUE(StepUntil(
            [&] {
                // Looked up again on each frame, since the panel does not exist until its scene
                // has loaded, and its existence alone does not mean it is ready.
                auto* p = rt.FindObjectOfType<CustomizePanel>();
                return p && p->IsReady();
            },
            120));
        return *rt.FindObjectOfType<CustomizePanel>();
    }
    // Watches the panel's get-coins advert to its end; tapped twice, as a quick finger would.
    void WatchForCoins(CustomizePanel& panel) {
        panel.WatchVideoGetCoins();
        // The second tap must neither open another advert nor pay again; callers check this by
        // expecting the reward exactly once.
        panel.WatchVideoGetCoins();
        OrvAdOverlay* advert = rt.Module<OrvSdk>().Showing();
        ASSERT_NE(advert, nullptr);
        // The advert can be skipped only after it has run for a while, so the helper waits for
        // that before it closes it.
        ASSERT_TRUE(StepUntil([&] { return advert->CanSkip(); }, 60));
        advert->Skip();
    }
    // The balance in the player data, as opposed to the number the counter displays.
    static int Crystals() { return Game::DataManager::Instance()->PlayerData()->Crystals(); }

    // Declared before the runtime because members are built in this order and the runtime's
    // options take the clock.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    Quillmont::Core::Ui::UiManager* ui = nullptr;
    CoinManager* coins = nullptr;
};

TEST_F(CrystalFlightsTest, AnAdvertsCrystalsArePaidAtOnceAndFlyToTheCounterWhichOpensForThem) {
    Engine::LogCapture log;
    CustomizePanel& panel = OpenCustomize();
    const Engine::Transform* countObject = panel.GetTransform().Find("Content/Safe Area/Top Bar/Money/Count");
    ASSERT_NE(countObject, nullptr);
    const Engine::Text& count = *countObject->GetGameObject().GetComponent<Engine::Text>();
    // (A new batch drops every start-of-flight listener: the landings are counted.)
    int landings = 0;
    std::string shownAtFirstLanding;
    // After the panel's own listener: what the counter shows once the first crystal is in.
    Engine::Subscription landed = coins->OnAnyCoinEndFly().Subscribe([&] {
        // Only the first landing of a batch records the text. Setting landings back to 0 for each
        // advert makes the second one record its own.
        if (landings++ == 0) shownAtFirstLanding = count.GetText();
    });

    for (int advert = 0; advert < 2; ++advert) {
        SCOPED_TRACE(advert);
        landings = 0;
        const int before = Crystals();
        WatchForCoins(panel);
        // The two numbers differ on purpose at this moment: the text still shows the old balance
        // while the player data already holds the new one.
        EXPECT_EQ(count.GetText(), std::to_string(before)) << "nothing shows before a crystal is in";
        EXPECT_EQ(Crystals(), before + CustomizePanel::videoRewardCoins) << "credited at once";
        EXPECT_EQ(landings, 0);
        EXPECT_TRUE(panel.IsCoinPanelOpened()) << "the counter opens as the first crystal leaves";
        EXPECT_TRUE(coins->IsFlight());
        // Two seconds at most for the whole batch to leave and land.
        ASSERT_TRUE(StepUntil([&] { return !coins->IsFlight(); }, 120));
        EXPECT_EQ(landings, CustomizePanel::kVideoCrystalsFlying);
        EXPECT_EQ(coins->CrystalsInAir(), 0);
        EXPECT_EQ(Crystals(), before + CustomizePanel::videoRewardCoins) << "paid once, however often tapped";
        EXPECT_FALSE(panel.IsCoinPanelOpened()) << "it closes behind the last crystal";
        // The counter jumps to the full balance with the first crystal and does not count up
        // crystal by crystal.
        EXPECT_EQ(shownAtFirstLanding, std::to_string(Crystals()))
            << "the whole reward from the first landing";
        Step(30);  // the next advert loads
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(CrystalFlightsTest, ACustomizePanelUnloadedMidFlightLeavesTheCountExactAndNothingToWaitFor) {
    CustomizePanel& panel = OpenCustomize();
    int landings = 0;
    Engine::Subscription landed = coins->OnAnyCoinEndFly().Subscribe([&] { ++landings; });
    const int before = Crystals();
    WatchForCoins(panel);
    Step(4);  // a few crystals are out, none in yet
    // These three checks make sure the unload happens in the middle: crystals in the air, none
    // landed, and the batch still sending more. Otherwise the test would pass without trying the
    // case it is named for.
    ASSERT_GT(coins->CrystalsInAir(), 0);
    ASSERT_EQ(landings, 0);
    ASSERT_EQ(coins->SpawningBatches(), 1);
    // From here on the panel reference must not be used, as its scene is going away.
    rt.Scenes().UnloadSceneAsync(Game::GameScenes::CustomizePanel);  // origin, counter and all
    ASSERT_TRUE(StepUntil([&] { return !coins->IsFlight(); }, 200));
    EXPECT_EQ(coins->CrystalsInAir(), 0);
    EXPECT_EQ(coins->SpawningBatches(), 0);
    // Crystals already in the air still report an end although their counter is gone. Those not
    // yet sent are dropped, which is why the number stays below a full batch.
    EXPECT_GT(landings, 0) << "every crystal that left reported once, landed or abandoned";
    EXPECT_LT(landings, CustomizePanel::kVideoCrystalsFlying) << "the batch stopped with its origin";
    // The reward was credited before the first crystal left, so a flight cut short takes nothing
    // from the player.
    EXPECT_EQ(Crystals(), before + CustomizePanel::videoRewardCoins);
    EXPECT_EQ(rt.FindObjectOfType<CustomizePanel>(), nullptr);
}

TEST_F(CrystalFlightsTest, WhileTheMiniShopShowsCrystalsLandOnItsCounter) {
    ui->ShowUiPanel(Game::GameScenes::ShopPanel, true);
    ASSERT_TRUE(StepUntil([&] { return rt.FindObjectOfType<ShopPanel>() != nullptr; }, 60));
    // Two more frames let the shop finish its first updates before the target is read.
    Step(2);
    auto* shop = rt.FindObjectOfType<ShopPanel>();
    const Engine::Transform* icon = shop->GetTransform().Find("Content/Safe Area/Money/Gem");
    ASSERT_NE(icon, nullptr);
    // Compares addresses: the flight target has to be this very icon. No crystal needs to fly for
    // that.
    EXPECT_EQ(coins->CoinPanel(), icon);
}

}  // namespace
