#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "platform/OrvCanvasRegistry.h"
#include "screens/GamePanel.h"
#include "screens/SettlePanel.h"
#include "sdk/OrvAdRectangle.h"
#include "sdk/OrvSdk.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The whole game from a fresh install, played by the autoplayer through the HUD's start screen,
// the settle screen and the end-of-level flow.
class EndOfLevelFlowTest : public ::testing::Test {
protected:
    EndOfLevelFlowTest() {
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }
    void Play(AutoPlayer& player, long frames) {
        for (long i = 0; i < frames && !player.Done(); ++i) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
        }
    }
    int Stored(const char* key) { return Engine::Store::Get().GetInt(key, 0); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel, StoredKeys::kPlayerCrystals,
                                      StoredKeys::kFirstSettle, StoredKeys::kFirstBonus,
                                      "Index_level_reward"};
};

TEST_F(EndOfLevelFlowTest, EveryWonLevelSettlesOnceAdvancesTheCounterOnceAndTheHudTellsTheTruth) {
    Engine::LogCapture log;
    AutoPlayer player(rt, {.levels = 6});
    // Each frame, once everything has run: the bubbles-left counter shows the true number.
    int checked = 0, wrong = 0, startScreenShown = 0;
    std::string firstWrong;
    const int hook = rt.AddPhaseHook(Engine::FramePhase::Late, [&] {
        auto* panel = rt.FindObjectOfType<GamePanel>();
        auto* manager = rt.FindObjectOfType<LevelManager>();
        LevelController* level = manager ? manager->CurrentLevel() : nullptr;
        if (!panel || !level) return;
        // While the bubbles are popped, the start screen's buttons are away, on every level.
        if (player.Popping()) {
            Engine::Transform* settings = panel->GetTransform().Find("dummy/Safe Area/Settings Holder");
            if (settings && settings->LocalScale().x > 0.01f) ++startScreenShown;
        }
        const std::string shown = panel->LeftPopText();
        if (shown.empty()) return;
        ++checked;
        if (shown != std::to_string(level->LeftPopCount())) {
            if (wrong++ == 0)
                firstWrong = shown + " shown, " + std::to_string(level->LeftPopCount()) + " left";
        }
    });
    Play(player, 60L * 60L * 8L);
    rt.RemovePhaseHook(hook);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished());
    for (int i = 0; i < 6; ++i) {
        const auto& r = player.Results()[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.level, i + 1) << "one step of the counter per won level";
        EXPECT_EQ(r.settles, 1);
    }
    EXPECT_EQ(Stored(StoredKeys::kPlayerLevel), 6);
    EXPECT_EQ(player.StartTaps(), 6) << "every level began with a tap on its start screen";
    EXPECT_GE(player.SettleTaps(), 5);
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0) << firstWrong;
    EXPECT_EQ(startScreenShown, 0) << "frames of popping with the start screen's buttons up";

    // The first settle was the free five-fold; the later ones paid the base reward on no thanks.
    EXPECT_EQ(Stored(StoredKeys::kFirstSettle), 1);
    EXPECT_GE(Stored(StoredKeys::kPlayerCrystals), 50 + 4 * 10);
    // The HUD's counter, refreshed at every landing, shows what is stored once the last crystal of
    // the last level has landed (the settle screen pays nothing until a choice).
    for (int i = 0; i < 100; ++i) {
        rt.Step(kFrame);
        clock->Advance(kFrame);
    }
    auto* panel = rt.FindObjectOfType<GamePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->diamonds->GetText(), std::to_string(Stored(StoredKeys::kPlayerCrystals)));
    // The skin due at level 4 was offered on the single-reward screen, which took the entry, and
    // the bonus offer after level 5 took the next one.
    EXPECT_EQ(Stored("Index_level_reward"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// The rectangle adverts as the ad layer draws them: the banner and the small video on the start
// screen only, the small video over the in-level panel's slot, the native advert over the settle
// panel's slot while the card is up.
TEST_F(EndOfLevelFlowTest, TheStartScreenCarriesTheBannerAndSmallVideoAndTheSettleCardTheNative) {
    OrvSettings everyAdvertAtOnce;
    rt.Module<OrvSdk>().SetSettings(everyAdvertAtOnce);
    // A notch and a home bar: the slots sit in the panels' safe areas.
    Engine::Screen& screen = Engine::Screen::Get();
    screen.SetSafeArea({0, 60, static_cast<float>(screen.Width()), screen.Height() - 140.0f});
    AutoPlayer player(rt, {.levels = 2});
    auto shown = [this](const char* place) -> const Engine::RectTransform* {
        const OrvAdRectangle* advert = rt.Module<OrvSdk>().Rectangle(place);
        const Engine::Transform* frame = advert ? advert->GetTransform().Find("Advert") : nullptr;
        return frame ? frame->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    };
    auto centre = [](const Engine::RectTransform& rect) {
        const Engine::Screen::Rect r = OrvCanvasRegistry::ScreenRectOf(rect);
        return glm::vec2(r.x + r.width / 2, r.y + r.height / 2);
    };
    int startFrames = 0, startWithAdverts = 0, playingWithAdverts = 0, settleWithNative = 0;
    int nativeAway = 0, nativeWithoutSettle = 0;
    float miniOff = 0, nativeOff = 0;
    const int hook = rt.AddPhaseHook(Engine::FramePhase::Late, [&] {
        auto* panel = rt.FindObjectOfType<GamePanel>();
        auto* settle = rt.FindObjectOfType<SettlePanel>();
        const Engine::RectTransform* mini = shown("mini_video");
        const Engine::RectTransform* native = shown("load_msg");
        if (panel && !panel->IsStartGame() && !panel->ObjectsHide() && !settle) {
            ++startFrames;
            if (mini && shown("banner")) {
                ++startWithAdverts;
                miniOff = std::max(miniOff, glm::length(centre(*mini) - centre(*panel->miniRect)));
            }
        }
        if (panel && panel->IsStartGame() && (mini || shown("banner"))) ++playingWithAdverts;
        if (native && !settle) ++nativeWithoutSettle;
        if (settle && settle->Dummy()->ActiveInHierarchy() && !settle->Chosen() && native) {
            ++settleWithNative;
            nativeOff = std::max(nativeOff, glm::length(centre(*native) - centre(*settle->nativeRect)));
            const Engine::Screen::Rect r = OrvCanvasRegistry::ScreenRectOf(*native);
            if (r.y < 0 || r.y + r.height > Engine::Screen::Get().Height()) ++nativeAway;
        }
    });
    Play(player, 60L * 60L * 4L);
    rt.RemovePhaseHook(hook);
    ASSERT_TRUE(player.Finished()) << player.Failure();
    EXPECT_GT(startFrames, 0);
    EXPECT_GT(startWithAdverts, 0) << "the banner and the small video on the start screen";
    EXPECT_LT(miniOff, 2.0f) << "the small video sits over the panel's slot";
    EXPECT_EQ(playingWithAdverts, 0) << "the first tap takes both away";
    EXPECT_GT(settleWithNative, 0);
    EXPECT_LT(nativeOff, 2.0f) << "the native advert sits over the settle panel's slot";
    EXPECT_EQ(nativeAway, 0) << "placed where the card rests, not where it springs from";
    EXPECT_EQ(nativeWithoutSettle, 0) << "the native advert leaves with the settle panel";
}

}  // namespace
