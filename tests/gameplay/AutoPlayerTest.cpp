#include "gameplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"
#include "screens/CustomizePanel.h"
#include "screens/GamePanel.h"
#include "screens/SettlePanel.h"
#include "sdk/BriskoSdk.h"
#include "sdk/OrvSdk.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The whole game from its start-up hook, with the wall clock moving one frame per step so timed
// waits behave as at 60 fps without sleeping.
class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest() {
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 1);
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }

    // Steps until the autoplayer is done or `frames` have passed.
    void Play(AutoPlayer& player, long frames, float frame = kFrame) {
        for (long i = 0; i < frames && !player.Done(); ++i) {
            rt.Step(frame);
            clock->Advance(frame);
        }
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel};
};

TEST(AutoPlayerUiTest, TapsAScreensButtonWithItsFinger) {
    Engine::Runtime rt;
    Engine::Screen::Get().SetSize(1080, 1920);
    auto& canvas = rt.CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
    auto& rect = Engine::RectTransform::Create("NextButton", canvas.GetRectTransform());
    rect.SetSizeDelta({300, 120});
    rect.GetGameObject().AddComponent<Engine::Image>();
    auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
    int clicks = 0;
    Engine::Subscription clicked = button.onClick.Subscribe([&] { ++clicks; });
    AutoPlayer player(rt);
    rt.Step(kFrame);
    ASSERT_TRUE(player.TapButton("NextButton"));
    for (int i = 0; i < 4; ++i) rt.Step(kFrame);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    const Engine::UiTapper::Result refused = player.TapUi(canvas.GetGameObject(), "NextButton");
    EXPECT_EQ(refused.outcome, Engine::UiTapper::Outcome::NotInteractable) << refused.message;
    for (int i = 0; i < 4; ++i) rt.Step(kFrame);
    EXPECT_EQ(clicks, 1);
}

// What a person reading the analytics file after a run sees: each level started, then completed.
TEST_F(AutoPlayerTest, TheAnalyticsFileReadsLikeAFunnel) {
    const std::filesystem::path analytics = BriskoSdk::Current().AnalyticsFile();
    const std::filesystem::path statistics = OrvSdk::Current().StatisticsFile();
    std::filesystem::remove(analytics);
    std::filesystem::remove(statistics);
    AutoPlayer player(rt, {.levels = 2});
    Play(player, 60L * 60L * 4L);
    ASSERT_TRUE(player.Finished()) << player.Failure();

    auto read = [](const std::filesystem::path& file) {
        std::vector<std::string> events;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            std::string event = json["event"];
            if (json.contains("level")) event += " " + json["level"].dump();
            if (json.contains("id")) event += " " + json["id"].get<std::string>();
            events.push_back(event);
        }
        return events;
    };
    EXPECT_EQ(read(analytics),
              (std::vector<std::string>{"session_start", "level_started 1", "level_completed 1",
                                        "level_started 2", "level_completed 2"}));
    // The in-level panel reports the home screen once, as it first comes up over the first level.
    EXPECT_EQ(read(statistics), (std::vector<std::string>{"custom app_loading_show", "level_start \"L_1\"",
                                                          "custom app_home_show", "level_finish \"L_1\"",
                                                          "level_start \"L_2\"", "level_finish \"L_2\""}));
}

TEST_F(AutoPlayerTest, WinsTheFirstFiveLevelsThroughTheRealInputPath) {
    AutoPlayer player(rt, {.levels = 5});
    Engine::AudioSystem::Get().Headless()->ClearPlayed();
    Play(player, 60L * 60L * 10L);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished()) << "won " << player.WonLevels() << " levels";
    ASSERT_EQ(player.WonLevels(), 5);
    for (int i = 0; i < 5; ++i) {
        const AutoPlayer::LevelResult& r = player.Results()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(r.level, i + 1);
        EXPECT_GT(r.pieces, 1);
        EXPECT_EQ(r.landings, r.pieces) << "every piece landed once";
        EXPECT_GT(r.bubbles, 0);
        EXPECT_EQ(r.pops, r.bubbles) << "every bubble popped once";
        EXPECT_EQ(r.settles, 1) << "one settle stage per level";
        // The game moved on from levels 1 to 4 through their end stage; the fifth stays won.
        EXPECT_EQ(r.ends, i < 4 ? 1 : 0);
    }
    // The fifth level is still on the table, won.
    LevelController* level = rt.FindObjectOfType<LevelManager>()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsEndLevel());
    for (const auto& piece : level->ContainerPopIts()) EXPECT_TRUE(piece->IsUse());
    EXPECT_EQ(level->LeftPopCount(), 0);
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kPlayerLevel, 0), 5);

    // Every pop, merge and win was heard.
    int pops = 0, merges = 0, wins = 0, bubbles = 0;
    for (const auto& play : Engine::AudioSystem::Get().Headless()->Played()) {
        pops += play.clip.starts_with("pop_");
        merges += play.clip.starts_with("merge_");
        wins += play.clip.starts_with("win_");
    }
    for (const auto& r : player.Results()) bubbles += r.bubbles;
    EXPECT_EQ(pops, bubbles);
    EXPECT_GE(merges, 5);
    // Each level's settle stage plays the win, and so do the settle screen and the end stage of
    // the four moved on from.
    EXPECT_EQ(wins, 5 + 4 + 4);
}

TEST_F(AutoPlayerTest, WinsAtTwentyFramesASecond) {
    // At 20 fps every timed wait of the game, from the grow-in to the move-on two seconds of wall
    // time after a win, spans a third of the frames it does at 60.
    AutoPlayer player(rt, {.levels = 3});
    Play(player, 20L * 60L * 5L, 1 / 20.f);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished()) << "won " << player.WonLevels() << " levels";
    for (int i = 0; i < 3; ++i) {
        const AutoPlayer::LevelResult& r = player.Results()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(r.level, i + 1);
        EXPECT_EQ(r.pops, r.bubbles);
        EXPECT_EQ(r.settles, 1);
        EXPECT_EQ(r.ends, i < 2 ? 1 : 0);
    }
}

TEST_F(AutoPlayerTest, WinsWhenItsFingerComesBackThroughThePlatformAFrameLate) {
    // The browser test's finger: each frame's scripted events leave through the outlet, are played
    // as real touches between frames and reach Input only in the next frame.
    std::vector<Engine::InputEvent> inFlight;
    AutoPlayer player(rt, {.levels = 2,
                           .outlet = [&](const Engine::InputEvent& e) { inFlight.push_back(e); },
                           .inputDelayFrames = 1});
    for (long i = 0; i < 60L * 60L * 4L && !player.Done(); ++i) {
        rt.Step(kFrame);
        clock->Advance(kFrame);
        for (const auto& e : inFlight) Engine::Input::Get().Feed(e);
        inFlight.clear();
    }
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_EQ(player.WonLevels(), 2);
    for (const auto& r : player.Results()) {
        EXPECT_EQ(r.landings, r.pieces);
        EXPECT_EQ(r.pops, r.bubbles);
    }
}

TEST_F(AutoPlayerTest, ALevelNotWonWithinTheBudgetFailsWithAClearMessage) {
    // Too few frames to drag every piece and pop every bubble of the first level.
    AutoPlayer player(rt, {.levels = 1, .frameBudget = 120});
    Play(player, 60L * 60L);
    ASSERT_TRUE(player.Failed());
    EXPECT_FALSE(player.Finished());
    EXPECT_NE(player.Failure().find("level 1 not won within 120 frames"), std::string::npos)
        << player.Failure();
}

// Each named moment stops the run with the game showing just that moment, on a fresh first level.
class AutoPlayerMomentTest : public AutoPlayerTest, public ::testing::WithParamInterface<AutoPlayer::Moment> {
protected:
    CoreTesting::ScopedStoreKeys flow{StoredKeys::kPlayerCrystals, StoredKeys::kFirstSettle,
                                      StoredKeys::kFirstBonus, "Index_level_reward"};
};

bool Shown(const Quillmont::Core::Ui::UiPanelBase* panel) {
    return panel && panel->Dummy() && panel->Dummy()->ActiveInHierarchy();
}

TEST_P(AutoPlayerMomentTest, StopsWithTheGameShowingThatMoment) {
    AutoPlayer player(rt, {.stopAt = GetParam()});
    Play(player, 60L * 60L);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Stopped());
    // A few more frames change nothing the moment is about: the finger no longer moves.
    for (int i = 0; i < 5; ++i) rt.Step(kFrame);
    LevelController* level = rt.FindObjectOfType<LevelManager>()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    int placed = 0, bubbles = 0;
    for (const auto& piece : level->ContainerPopIts()) placed += piece->IsUse();
    for (const auto& piece : level->ContainerPopIts())
        for (const auto& part : piece->PopItControllers())
            bubbles += static_cast<int>(part->ListPopItItems().size());
    const int pieces = static_cast<int>(level->ContainerPopIts().size());
    const int left = level->LeftPopCount();
    auto* settle = rt.FindObjectOfType<SettlePanel>();
    switch (GetParam()) {
        case AutoPlayer::Moment::HeldOverZone: {
            const ContainerPopIt* held = rt.FindObjectOfType<PlayerController>()->HeldPiece();
            ASSERT_NE(held, nullptr);
            EXPECT_FALSE(held->IsUse());
            const ZoneItem* cell = held->GetContainerZone()->ZoneItems().front().Get();
            EXPECT_EQ(cell->MeshRenderers().front()->SharedMaterial(), cell->MatOn()) << "its zone glows";
            break;
        }
        case AutoPlayer::Moment::HalfPopped:
            EXPECT_EQ(placed, pieces);
            EXPECT_LE(2 * left, bubbles);
            EXPECT_GT(left, 0);
            break;
        case AutoPlayer::Moment::Won:
            EXPECT_TRUE(level->IsEndLevel());
            EXPECT_EQ(left, 0);
            EXPECT_FALSE(Shown(settle)) << "the settle screen comes a second later";
            break;
        case AutoPlayer::Moment::SettleScreen:
            ASSERT_TRUE(Shown(settle));
            EXPECT_FALSE(settle->Chosen());
            break;
        case AutoPlayer::Moment::Customize:
            EXPECT_TRUE(Shown(rt.FindObjectOfType<CustomizePanel>()));
            EXPECT_EQ(placed, 0);
            break;
        case AutoPlayer::Moment::None:
            break;
    }
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kPlayerLevel, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, AutoPlayerMomentTest,
                         ::testing::Values(AutoPlayer::Moment::HeldOverZone, AutoPlayer::Moment::HalfPopped,
                                           AutoPlayer::Moment::Won, AutoPlayer::Moment::SettleScreen,
                                           AutoPlayer::Moment::Customize));

}  // namespace
