/*
 * Checks what the reward pop-ups change when they open, when they are answered, when they are
 * pressed twice and when they are unloaded in mid-delay. Each test opens panels through
 * PanelFixture, calls the panel's own methods in place of taps, and reads the results from the
 * player data, the reward track, the buttons or the touch lock. The loops reuse one runtime and
 * one hub, so every round unloads its scene before the next one opens. Frame counts matter here:
 * some delays follow the stepped frames, others the wall clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../core/ScopedStoreKeys.h"
#include "PanelFixture.h"
#include "core/StoredKeys.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "gameplay/TouchLock.h"
#include "progression/LevelRewardData.h"
#include "screens/BonusLevelPanel.h"
#include "screens/CustomizePanel.h"
#include "screens/CustomizePanelScene.h"
#include "screens/RateUsPanel.h"
#include "screens/RateUsPanelScene.h"
#include "screens/ShopPanel.h"
#include "screens/SingleRewardPanel.h"
#include "screens/SingleRewardPanelScene.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"

namespace {

class RewardPopupsTest : public PanelFixture {
protected:
    // Runs before each test body, so the panels find two pop-it skins, one table skin and the
    // track already in place.
    RewardPopupsTest() { Write(2, 1); }
    int Level() { return StoredLevel(); }
};

TEST_F(RewardPopupsTest, OpeningTheSingleRewardConsumesTheEntryAndTheLevelWhateverTheAnswer) {
    struct Case {
        const char* answer;
        bool accept;
    };
    for (const Case c : {Case{"skip", false}, Case{"accept", true}}) {
        SCOPED_TRACE(c.answer);
        // Read afresh each round, because the round before has moved both values on; the
        // expectations are relative to these.
        const int level = Hub().PlayerData()->Level();
        const int index = Hub().LevelRewardData()->IndexLevelReward();
        auto& panel = Open<SingleRewardPanel>(Game::GameScenes::SingleRewardPanel);
        BaseSkinItem* offered = panel.Reward();
        ASSERT_NE(offered, nullptr);
        EXPECT_FALSE(offered->IsOpen());
        // Checked before any answer is given: opening alone takes the track entry and raises the
        // level.
        EXPECT_EQ(Hub().PlayerData()->Level(), level + 1);
        EXPECT_EQ(Hub().LevelRewardData()->IndexLevelReward(), index + 1);
        if (c.accept) {
            panel.AdReward();
        } else {
            panel.Skip();
        }
        EXPECT_EQ(offered->IsOpen(), c.accept);
        // Still one above the start: the answer decides whether the skin opens, and must not raise
        // the level a second time.
        EXPECT_EQ(Hub().PlayerData()->Level(), level + 1);
        m_rt.Scenes().UnloadSceneAsync(Game::GameScenes::SingleRewardPanel);
        Step(3);
    }
}

TEST_F(RewardPopupsTest, RateUsOpensWithThreeStarsAndOnlyFourOrFiveGoToTheStore) {
    struct Case {
        int star;
        bool store;
    };
    // The star is a zero-based position: 2 is the third star and stays in the game, 3 is the
    // fourth and opens the store, 0 is a single star.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.star);
        auto& panel = Open<RateUsPanel>(Game::GameScenes::RateUsPanel);
        EXPECT_EQ(panel.UserRate(), 3);
        EXPECT_TRUE(panel.IsRateButtonAvailable());
        EXPECT_TRUE(touchLocked);
        panel.SetStars(c.star);
        std::vector<std::string> opened;
        // Records the address instead of opening it. The opener writes into this round's own
        // vector, so each round installs a new one.
        m_rt.Module<Engine::Application>().SetUrlOpener(
            [&opened](const std::string& url) { opened.push_back(url); });
        panel.Rate();
        EXPECT_EQ(opened.size(), c.store ? 1u : 0u);
        StepRealTime(60);  // the hide, whose end is watched on the wall clock
        EXPECT_FALSE(touchLocked);
        m_rt.Scenes().UnloadSceneAsync(Game::GameScenes::RateUsPanel);
        Step(3);
    }
}

TEST_F(RewardPopupsTest, TheRateUsCrossTakesTouchesOnlyAfterItsDelayAndAnUnloadedPopUpFadesNothing) {
    auto& panel = Open<RateUsPanel>(Game::GameScenes::RateUsPanel);
    Step(60);  // 1 s of the 2 s delay
    EXPECT_FALSE(panel.IsCrossTouchable());
    // 60 + 70 frames make about 2.17 s, just past the 2 s delay.
    Step(70);
    EXPECT_TRUE(panel.IsCrossTouchable());

    Engine::Handle<Engine::Image> cross(*m_rt.Find("Close")->GetComponent<Engine::Image>());
    m_rt.Scenes().UnloadSceneAsync(Game::GameScenes::RateUsPanel);
    Step(3);
    auto& again = Open<RateUsPanel>(Game::GameScenes::RateUsPanel);
    // A plain reference could not be tested once the scene is gone; the handle reads as null when
    // its panel has been destroyed.
    Engine::Handle<RateUsPanel> handle(again);
    m_rt.Scenes().UnloadSceneAsync(Game::GameScenes::RateUsPanel);
    Step(200);  // past the delay: the routine died with its panel
    EXPECT_EQ(handle.Get(), nullptr);
}

// Buttons whose completion must run once however fast they are pressed twice: the first press
// disables them.
TEST_F(RewardPopupsTest, GuardedButtonsTakeOnlyTheFirstPress) {
    // The bonus cases below switch the first-bonus state, so its stored key is scoped to this
    // test.
    const CoreTesting::ScopedStoreKeys keys{StoredKeys::kFirstBonus};
    struct Case {
        const char* scene;
        const char* button;
        // Takes the base panel so that one table can hold every kind. The casts below hold only
        // while each scene name leads to the matching Open in the loop.
        std::function<void(Quillmont::Core::Ui::UiPanelBase&)> press;
    };
    const std::vector<Case> cases = {
        {Game::GameScenes::CustomizePanel, "Close",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<CustomizePanel&>(p).Close(); }},
        {Game::GameScenes::SingleRewardPanel, "No Thanks",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<SingleRewardPanel&>(p).Skip(); }},
        {Game::GameScenes::ShopPanel, "No Thanks",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<ShopPanel&>(p).Skip(); }},
        {Game::GameScenes::RateUsPanel, "Rate",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<RateUsPanel&>(p).Rate(); }},
        // A later offer, its no-thanks shown after the delay; and the free first offer.
        {Game::GameScenes::BonusLevelPanel, "No Thanks",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<BonusLevelPanel&>(p).Skip(); }},
        {Game::GameScenes::BonusLevelPanel, "Free Bonus",
         [](Quillmont::Core::Ui::UiPanelBase& p) { static_cast<BonusLevelPanel&>(p).AdReward(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Quillmont::Core::Ui::UiPanelBase* panel = nullptr;
        if (std::string(c.scene) == Game::GameScenes::CustomizePanel) {
            panel = &Open<CustomizePanel>(c.scene);
            Step(40);
        } else if (std::string(c.scene) == Game::GameScenes::ShopPanel) {
            panel = &Open<ShopPanel>(c.scene);
        } else if (std::string(c.scene) == Game::GameScenes::SingleRewardPanel) {
            panel = &Open<SingleRewardPanel>(c.scene);
        } else if (std::string(c.scene) == Game::GameScenes::BonusLevelPanel) {
            // Two cases share the bonus scene, and the button's name tells them apart. The flag is
            // set before Open because the panel already has its kind of offer when Open returns.
            const bool free = std::string(c.button) == "Free Bonus";
            BonusLevelPanel::SetFirstBonus(free);
            auto& offer = Open<BonusLevelPanel>(c.scene);
            EXPECT_EQ(offer.IsFreeOffer(), free);
            // 70 frames with their sleeps last at least 1.19 s. The free offer needs no wait, as
            // its skip stays untouchable.
            if (!free) StepRealTime(70);  // the no-thanks delay
            EXPECT_EQ(offer.IsSkipTouchable(), !free);
            panel = &offer;
        } else {
            panel = &Open<RateUsPanel>(c.scene);
        }
        // Taken after opening, since opening a reward panel can itself raise the level; from here
        // on the presses must leave it alone.
        const int level = Level();
        c.press(*panel);
        auto* button = m_rt.Find(c.button)->GetComponent<Quillmont::Core::Ui::ButtonController>();
        EXPECT_FALSE(button->IsInteractable());
        // Calls the panel's method directly, past the disabled button, so the panel itself has to
        // ignore the repeat.
        c.press(*panel);
        EXPECT_EQ(Level(), level);  // a second skip moves nothing on
        m_rt.Scenes().UnloadSceneAsync(c.scene);
        Step(3);
    }
}

}  // namespace
