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
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "screens/GamePanel.h"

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
    // The skin due at level 4 was offered on the single-reward screen, which took the entry.
    EXPECT_EQ(Stored("Index_level_reward"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
