#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/LevelRewardData.h"
#include "screens/BonusLevelPanel.h"
#include "screens/BonusLevelProgress.h"
#include "screens/BonusPanelData.h"
#include "screens/GamePanel.h"
#include "screens/GameUiManager.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1 / 60.f;

// The game's own content with the data hub's stress type switched: every entry is linked, the
// hub is a copy with its "stressType" replaced.
class StressContent {
public:
    explicit StressContent(const std::string& stressType) {
        const fs::path real = Engine::Assets::ContentRoot();
        m_root =
            fs::temp_directory_path() / ("popfold-stress-" + stressType + "-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        for (const auto& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() == "Data Manager.json") continue;
            fs::create_symlink(entry.path(), m_root / entry.path().filename());
        }
        std::ifstream in(real / "Data Manager.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string hub = text.str();
        const std::string key = "\"stressType\": \"Base\"";
        const auto at = hub.find(key);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) hub.replace(at, key.size(), "\"stressType\": \"" + stressType + "\"");
        std::ofstream(m_root / "Data Manager.json") << hub;
        Engine::Assets::SetContentRoot(m_root);
    }
    ~StressContent() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

private:
    fs::path m_root;
};

// The game from its loading screen, played by the autoplayer through the settle screen, the
// bonus offer and the bonus level.
class BonusLevelFlowTest : public ::testing::TestWithParam<const char*> {
protected:
    BonusLevelFlowTest() {
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
    }
    void Boot() { rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading); }
    void Play(AutoPlayer& player, long frames) {
        for (long i = 0; i < frames && !player.Done(); ++i) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
        }
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
        }
    }
    int Stored(const char* key) { return Engine::Store::Get().GetInt(key, 0); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    StressContent content{GetParam()};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel, StoredKeys::kPlayerCrystals,
                                      StoredKeys::kFirstSettle, StoredKeys::kFirstBonus,
                                      "Index_level_reward"};
};

// Level 5 is won with the track's bonus entry due and no advert anywhere: the first offer of a
// player's life is free, the bonus level is played on its turntable and ends by itself
// (CenterBalance) or through the next-level button of the full bar (Base), and the level after it
// is 6: one step of the counter for the won level, none for the bonus level.
TEST_P(BonusLevelFlowTest, TheFirstOfferWithoutAnAdvertLeadsIntoABonusLevelThatEndsBackInTheLoop) {
    Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 5);
    Engine::Store::Get().SetInt("Index_level_reward", 1);  // the single reward at 4 is behind
    OrvOverride noAdverts;
    noAdverts.fillRate = 0.0;
    rt.Module<OrvSdk>().SetOverride(noAdverts);
    Boot();
    int started = 0, ended = 0, shownFull = 0;
    auto onStart = GamePanel::OnStartBonusLevel.Subscribe([&](const BonusPanelData&) { ++started; });
    auto onEnd = GamePanel::OnEndBonusLevel.Subscribe([&] { ++ended; });
    auto onFull = LevelBonusController::OnValueStress.Subscribe([&](float v) {
        if (v == 0.0f) ++shownFull;
    });
    Engine::LogCapture log;

    AutoPlayer player(rt, {.levels = 2});
    Play(player, 60L * 60L * 6L);
    ASSERT_FALSE(player.Failed()) << player.Failure();
    ASSERT_TRUE(player.Finished());
    EXPECT_EQ(player.Results()[0].level, 5);
    EXPECT_EQ(player.Results()[1].level, 6) << "the bonus level left the counter alone";
    EXPECT_EQ(player.Routes().Taken(AutoPlayerRoutes::Route::BonusFree), 1);
    EXPECT_EQ(player.Routes().Taken(AutoPlayerRoutes::Route::BonusNoThanks), 0);
    EXPECT_EQ(Stored(StoredKeys::kFirstBonus), 1) << "accepting spends the free first offer";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Stored("Index_level_reward"), 2) << "the offer took the bonus entry";
    if (std::string(GetParam()) == "Base") {
        EXPECT_EQ(player.BonusNextLevelTaps(), 1);
        EXPECT_GE(shownFull, 1);
    } else {
        EXPECT_EQ(player.BonusNextLevelTaps(), 0);
    }
    auto* ui = rt.Module<Engine::ServiceContainer>().TryResolve<GameUiManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->Data().has_value()) << "the bonus hand-over was cleared";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Every bonus level of the track, handed over from the offer as its accept does it, is played to
// its end by the scripted finger and gives way to the next normal level.
TEST_P(BonusLevelFlowTest, EveryBonusLevelOfTheTrackEndsAndTheLoopGoesOn) {
    Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 7);
    Boot();
    Step(300);
    auto* ui = rt.Module<Engine::ServiceContainer>().TryResolve<GameUiManager>();
    auto* levels = rt.FindObjectOfType<LevelManager>();
    LevelRewardData* track = Game::DataManager::Instance()->LevelRewardData();
    ASSERT_TRUE(ui && levels && track && rt.FindObjectOfType<GamePanel>());
    ASSERT_EQ(track->LevelBonusRewardItems().size(), 5u);
    int ended = 0;
    auto onEnd = GamePanel::OnEndBonusLevel.Subscribe([&] { ++ended; });
    int level = Stored(StoredKeys::kPlayerLevel);
    for (const LevelBonusItemInfo* bonus : track->LevelBonusRewardItems()) {
        SCOPED_TRACE(bonus->Path());
        ui->ShowUiPanel(Game::GameScenes::BonusLevelPanel, true);
        Step(90);
        ASSERT_EQ(ui->CurrentPanel(), Game::GameScenes::BonusLevelPanel);
        levels->GenerateNextBonusLevel(*bonus);
        ui->SetData(BonusPanelData{true, bonus});
        ui->ShowUiPanel(Game::GameScenes::GamePanel, true);
        Step(90);
        LevelController* played = levels->CurrentLevel();
        ASSERT_NE(played, nullptr);
        ASSERT_TRUE(played->IsBonusLevel());
        AutoPlayer player(rt, {});
        const int before = ended;
        for (long i = 0; i < 60L * 120L && ended == before && !player.Failed(); ++i) Play(player, 1);
        ASSERT_FALSE(player.Failed()) << player.Failure();
        ASSERT_EQ(ended, before + 1) << "the bonus level did not end";
        Step(60);
        EXPECT_EQ(Stored(StoredKeys::kPlayerLevel), ++level);
        ASSERT_NE(levels->CurrentLevel(), nullptr);
        EXPECT_FALSE(levels->CurrentLevel()->IsBonusLevel()) << "a normal level follows";
        EXPECT_FALSE(ui->Data().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(StressTypes, BonusLevelFlowTest, ::testing::Values("Base", "CenterBalance"));

}  // namespace
