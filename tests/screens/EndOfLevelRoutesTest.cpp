#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiTapper.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "screens/GamePanel.h"
#include "screens/SettlePanel.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"
#include "ui/UiPanelBase.h"
#include "ui/UiTweenerComponent.h"

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr const char* kTrackIndex = "Index_level_reward";

// One way a won level can go on, from a stored level and reward-track position.
struct Route {
    const char* name;
    int level;
    int trackIndex;
    enum class Adverts { Ready, None, ReadyAfterFirstEnd } adverts;
    int levels;  // won in a row
    // The reward screen that takes over after the settle screen, or none: the next level (or the
    // next-reward teaser) follows on the in-level panel.
    const char* screen;
    bool teaser;  // the next-reward teaser played (clip 3)
    int trackIndexAfter;
};

void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

// The shipped track: a single reward due at level 4, a bonus offer at 6, a shop at 8; the rate-us
// pop-up follows the teaser at level 3. The bonus offer's screen belongs to the bonus screens.
const Route kRoutes[] = {
    {"NoEntryDue", 1, 0, Route::Adverts::Ready, 1, nullptr, false, 0},
    {"TeaserThenRateUs", 3, 0, Route::Adverts::Ready, 1, Game::GameScenes::RateUsPanel, true, 0},
    {"SingleRewardWithAnAdvert", 4, 0, Route::Adverts::Ready, 1, Game::GameScenes::SingleRewardPanel, false,
     1},
    // No screen and the entry stays due (the teaser says it is near), level after level.
    {"SingleRewardWithoutAnAdvert", 4, 0, Route::Adverts::None, 2, nullptr, true, 0},
    // Still due at the next level end, and an advert is ready by the next level.
    {"SingleRewardTriedAgain", 4, 0, Route::Adverts::ReadyAfterFirstEnd, 2,
     Game::GameScenes::SingleRewardPanel, true, 1},
    {"Shop", 8, 2, Route::Adverts::Ready, 1, Game::GameScenes::ShopPanel, false, 3},
};

const char* const kRewardScreens[] = {Game::GameScenes::SingleRewardPanel, Game::GameScenes::RateUsPanel,
                                      Game::GameScenes::ShopPanel};

// Wall-clock milliseconds of the steps of one level's end, as a watcher sees them frame by frame.
struct Steps {
    std::optional<double> settleStage, settleShown, chosen, settleGone, endStage, screenShown, nextLevel;
    bool fiveFold = false;
};

// Each route played end to end by the scripted finger, from the start tap to the next level on the
// table: the settle stage, the settle screen a second later, the choice, the end stage, the route.
class EndOfLevelRoutesTest : public ::testing::TestWithParam<Route> {
protected:
    EndOfLevelRoutesTest() {
        const Route& route = GetParam();
        Engine::Store& store = Engine::Store::Get();
        store.SetInt(StoredKeys::kPlayerLevel, route.level);
        store.SetInt(kTrackIndex, route.trackIndex);
        store.SetInt(StoredKeys::kFirstSettle, 1);  // a normal settle: the advert or no thanks
        OrvSettings ads;
        if (route.adverts != Route::Adverts::Ready) ads.defaults.fillRate = 0.0;
        rt.Module<OrvSdk>().SetSettings(ads);
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }
    // Rounded to whole milliseconds: the frames step the clock by a sixtieth of a second.
    double Now() const { return std::round(frames * 1000.0 / 60.0); }
    Quillmont::Core::Ui::UiPanelBase* Shown(const char* name) {
        Engine::GameObject* root = rt.Find(name);
        auto* panel = root ? root->GetComponent<Quillmont::Core::Ui::UiPanelBase>() : nullptr;
        return panel && panel->Dummy() && panel->Dummy()->ActiveInHierarchy() ? panel : nullptr;
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel, StoredKeys::kPlayerCrystals,
                                      StoredKeys::kFirstSettle, StoredKeys::kFirstBonus, kTrackIndex};
    long frames = 0;
};

TEST_P(EndOfLevelRoutesTest, RunsTheWholeSequenceAndStepsTheCounterOncePerWonLevel) {
    const Route& route = GetParam();
    Engine::LogCapture log;
    AutoPlayer player(rt, {.levels = route.levels + 1});
    // The shop is left through its no-thanks button, by a finger of the test's own.
    Engine::ScriptedPointer finger(rt, 7);
    Engine::UiTapper tapper(finger);

    std::vector<Steps> ends;
    std::vector<int> counterSteps;
    int storedLevel = route.level, teasers = 0;
    std::vector<std::string> screens;
    Engine::Handle<LevelController> onTable;
    Engine::Subscription settleStage =
        LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::PlayLevelAnimation, [&] {
            ends.push_back({});
            ends.back().settleStage = Now();
        });
    Engine::Subscription endStage =
        LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnEndLevel, [&] {
            if (!ends.empty() && !ends.back().endStage) ends.back().endStage = Now();
        });
    const int hook = rt.AddPhaseHook(Engine::FramePhase::Late, [&] {
        const int stored = Engine::Store::Get().GetInt(StoredKeys::kPlayerLevel, 1);
        if (stored != storedLevel) counterSteps.push_back(stored - storedLevel);
        storedLevel = stored;
        auto* manager = rt.FindObjectOfType<LevelManager>();
        LevelController* level = manager ? manager->CurrentLevel() : nullptr;
        if (level != onTable.Get()) {
            if (onTable && !ends.empty() && !ends.back().nextLevel) {
                ends.back().nextLevel = Now();
                if (route.adverts == Route::Adverts::ReadyAfterFirstEnd)
                    rt.Module<OrvSdk>().SetSettings(OrvSettings{});
            }
            onTable = Engine::Handle<LevelController>(level);
        }
        if (ends.empty()) return;
        Steps& s = ends.back();
        auto* settle = static_cast<SettlePanel*>(Shown(Game::GameScenes::SettlePanel));
        if (settle && !s.settleShown) s.settleShown = Now();
        if (settle && settle->Chosen() && !s.chosen) s.chosen = Now();
        if (!settle && s.settleShown && !s.settleGone) s.settleGone = Now();
        for (const char* name : kRewardScreens) {
            if (!Shown(name) || s.screenShown) continue;
            s.screenShown = Now();
            screens.emplace_back(name);
        }
        if (auto* game = static_cast<GamePanel*>(Shown(Game::GameScenes::GamePanel)); game && s.endStage) {
            const auto* main = game->animation.Get();
            if (main && main->LastPlayedTween() == main->Tweeners()[GamePanel::kClipTeaser].Get())
                teasers = 1;
        }
        if (Shown(Game::GameScenes::ShopPanel) && finger.Idle()) tapper.TapSelectable(rt, "No Thanks");
    });
    for (long i = 0; i < 60L * 60L * 3L && !player.Done(); ++i) {
        rt.Step(kFrame);
        clock->Advance(kFrame);
        ++frames;
    }
    rt.RemovePhaseHook(hook);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished());

    // Every won level: the settle stage, the settle screen a second later, a choice, the screen
    // gone two seconds after it, the end stage, then the route and a new level on the table.
    ASSERT_GE(ends.size(), static_cast<std::size_t>(route.levels));
    for (int i = 0; i < route.levels; ++i) {
        const Steps& s = ends[static_cast<std::size_t>(i)];
        SCOPED_TRACE("level end " + std::to_string(i + 1));
        ASSERT_TRUE(s.settleStage && s.settleShown && s.chosen && s.settleGone && s.endStage && s.nextLevel);
        EXPECT_GE(*s.settleShown - *s.settleStage, 1000.0);
        EXPECT_LT(*s.settleShown - *s.settleStage, 1200.0);
        EXPECT_GE(*s.settleGone - *s.chosen, 2100.0) << "no thanks pays, plays the card away, then goes on";
        EXPECT_GE(*s.endStage, *s.settleGone);
        EXPECT_LT(*s.endStage - *s.settleGone, 100.0);
        if (s.screenShown) {
            EXPECT_GE(*s.screenShown - *s.endStage, 1000.0) << "the after-level time before a hand-over";
            EXPECT_GT(*s.nextLevel, *s.screenShown) << "the reward screen builds the next level";
        } else {
            EXPECT_GE(*s.nextLevel - *s.endStage, 1000.0) << "the after-level time before the next level";
        }
    }
    if (route.screen) {
        EXPECT_EQ(screens, std::vector<std::string>{route.screen});
    } else {
        EXPECT_TRUE(screens.empty()) << screens.front();
    }
    EXPECT_EQ(teasers > 0, route.teaser);
    // One step of the counter per won level, whoever takes it (the flow, a reward screen).
    EXPECT_EQ(counterSteps, std::vector<int>(static_cast<std::size_t>(route.levels), 1));
    for (int i = 0; i < route.levels; ++i) {
        const auto& r = player.Results()[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.level, route.level + i);
        EXPECT_EQ(r.settles, 1);
        EXPECT_EQ(r.ends, 1);
    }
    EXPECT_EQ(Engine::Store::Get().GetInt(kTrackIndex, 0), route.trackIndexAfter);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, EndOfLevelRoutesTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
