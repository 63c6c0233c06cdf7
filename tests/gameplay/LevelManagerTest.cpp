/*
 * Runs LevelManager inside a real Runtime whose wall clock the tests move by hand, and checks how
 * levels are started, replaced and ended. A test stores the player's level number, creates the
 * manager and lets one frame pass so that it takes the catalogue, then calls one of the generate
 * methods. RecordingLevelManager and RecordingUi write down what is asked of the surrounding
 * layers, so order and timing can be compared as plain lists. Time passes only through Step, so
 * delays are tested to the millisecond. The last test does without the fixture and builds its own
 * small content folder.
 */
#include "gameplay/LevelManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "boot/GameManager.h"
#include "core/PlayerData.h"
#include "core/ScopedStoreKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/PopItItem.h"
#include "progression/LevelBonusItemInfo.h"
#include "ui/UiInstaller.h"
#include "ui/UiManager.h"
#include "ui/UiPanelBase.h"

namespace {

using Quillmont::Core::Ui::UiManager;
using Quillmont::Core::Ui::UiPanelBase;

// A level manager noting every call it makes into the layers around a level start.
class RecordingLevelManager final : public LevelManager {
public:
    // One short text per call, in call order. Tests clear it between starts, so a whole start can
    // be compared at once.
    std::vector<std::string> steps;
    // Wall-clock milliseconds of every interstitial request.
    std::vector<double> interstitialAt;
    // Whether the level on the table was still standing when the interstitial was asked for.
    bool levelStandingAtInterstitial = false;

protected:
    // None of these overrides calls its base, so a test sees the request and nothing further
    // happens.
    void AnalyticsStartLevel() override { steps.push_back("analytics"); }
    void AnalyticsStartBonusLevel() override { steps.push_back("bonus analytics"); }
    void StartLevelEvents(const std::string& level) override { steps.push_back("start " + level); }
    void LaunchInterstitialNewLevel() override {
        steps.push_back("interstitial");
        // Read from the runtime's clock, which in the fixture is the manual one, so the times are
        // exact sums of the steps taken.
        interstitialAt.push_back(GetRuntime().WallClock().NowSeconds() * 1000.0);
        // A replaced level stays reachable until its frame ends, so a level that merely exists
        // proves little; it must not be marked for removal either. On a first start there is no
        // level and this becomes false.
        levelStandingAtInterstitial = CurrentLevel() && !CurrentLevel()->GetGameObject().IsDestroying();
    }
    void NowSingleLevelReward() override {
        // The level is built by now.
        steps.push_back(std::string("reward on ") +
                        (CurrentLevel() ? CurrentLevel()->GetGameObject().Name() : "none"));
    }
    bool HasSettlePanel() const override { return settlePanel; }
    bool HasGamePanel() const override { return gamePanel; }

public:
    // Both are read whenever the manager asks, so a test can switch them between levels. The
    // defaults stand for a game with a settle panel and without an in-level panel.
    bool settlePanel = true;
    bool gamePanel = false;
};

// A panel manager noting the panels it is asked to show and hide.
class RecordingUi final : public UiManager {
public:
    std::vector<std::string> calls;
    void ShowUiPanel(const std::string& name, bool unloadOthers) override {
        // Whether the other panels are to be unloaded becomes part of the text, so one comparison
        // checks the name and the flag together.
        calls.push_back("show " + name + (unloadOthers ? " alone" : " over"));
    }
    void HidePanel(const std::string& name) override { calls.push_back("hide " + name); }
};

// A panel whose show animation runs as long as the test says.
class AnimatingPanel final : public UiPanelBase {
public:
    // Static because the scene callback creates the panel and the tests hold no pointer to it. The
    // value outlives a test, so the fixture's constructor sets it back to false.
    static inline bool animating = false;
    bool IsInAnimation() override { return animating; }
};

// Serves both as the scene's registered name and as the panel name given to the UI manager.
constexpr const char* kPanelScene = "LevelManagerTestPanel";

// The root of a built level carries the toy's name.
std::string LevelName(int level) {
    // Gives an empty name when the description does not load, so a comparison with a built level's
    // name fails instead of crashing.
    const auto* description = Engine::Assets::Load<LevelDescription>("levels/level" + std::to_string(level));
    return description ? description->Name() : std::string();
}

// Bubbles of the level that hold a crystal.
int Crystals(const LevelController& level) {
    // Counted from the bubbles themselves, to be held against the number the level reports through
    // CountCrystal.
    int n = 0;
    for (const PopItItem* bubble : level.GetComponentsInChildren<PopItItem>())
        n += bubble->IsHaveCrystal() ? 1 : 0;
    return n;
}

class LevelManagerTest : public ::testing::Test {
protected:
    // Done once for the suite, since scene registrations belong to the whole binary. The callback
    // looks up the current runtime when it runs, so it works for the new runtime of each test.
    static void SetUpTestSuite() {
        Engine::SceneManager::Register(kPanelScene, [](Engine::Scene&) {
            Engine::Runtime::Current().CreateGameObject("Panel").AddComponent<AnimatingPanel>();
        });
    }

    // The members are initialised before this body runs, so the runtime already exists when the
    // game parameters are loaded.
    LevelManagerTest() {
        Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
        AnimatingPanel::animating = false;
    }

    // One frame: the wall clock moves first, as it does in the game.
    void Step(double ms = 1000.0 / 60.0) {
        // The clock counts in milliseconds and the runtime's step in seconds. Moving the clock
        // first lets code in this frame see the new time, so a delay of 100 ms ends in the step
        // that reaches 100 and not in the one after.
        clock->AdvanceMilliseconds(ms);
        rt.Step(static_cast<float>(ms / 1000.0));
    }

    // A manager that has taken the level catalogue (its first frame has run).
    RecordingLevelManager& Manager() {
        // Tests that look at the time before the first frame create their manager directly
        // instead, because a level asked for then fails for want of a catalogue.
        auto& manager = rt.CreateGameObject("LevelManager").AddComponent<RecordingLevelManager>();
        Step();
        return manager;
    }

    int StoredLevel() { return Engine::Store::Get().GetInt(PlayerData::CONST_PLAYER_LEVEL); }
    void StoreLevel(int level) { Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_LEVEL, level); }

    // Declared before the runtime because members are initialised in this order and the runtime's
    // options take the pointer. Both share one clock, so advancing it here is what the game code
    // sees.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_LEVEL};
};

}  // namespace

// Gives the recording type the same place in the frame as LevelManager itself.
POPFOLD_EXECUTION_ORDER(RecordingLevelManager, LevelManager::kExecutionOrder)

namespace {

TEST_F(LevelManagerTest, TakesTheCatalogueBeforeTheGameRootBuildsTheFirstLevel) {
    StoreLevel(3);
    // Starts before the objects exist, so errors from their creation and first frame are caught as
    // well.
    Engine::LogCapture log;
    // The root is created first, so only the manager's execution order puts it ahead.
    auto& root = rt.CreateGameObject("GameManager").AddComponent<GameManager>();
    auto& manager = rt.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    root.SetLevelManager(&manager);
    EXPECT_EQ(root.LevelManager(), &manager);
    // Creating and linking the manager does not fetch the catalogue; that waits for the first
    // frame.
    EXPECT_EQ(manager.GetLevelData(), nullptr);

    // One step has to do both: the manager takes the catalogue, then the root builds level 3 from
    // it. In the reverse order there would be no level after this frame.
    Step();
    EXPECT_NE(manager.GetLevelData(), nullptr);
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), LevelName(3));
    // Under the manager, which stays at the identity: the level keeps its authored placement.
    EXPECT_EQ(manager.TransformCurrentLevel()->Parent(), &manager.GetTransform());
    EXPECT_EQ(manager.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(manager.CurrentLevel()->GetLevelManager(), &manager);
    // Scene registrations are the binary's: once another test has registered the screens, the
    // root rightly says that this panel-less scene cannot show "GamePanel". Nothing else is wrong.
    for (const auto& e : log.Entries()) {
        // Other errors are reported one by one with their text, so a failing run shows what went
        // wrong and not only that something did.
        if (e.level == Engine::LogLevel::Error && e.text.find("\"GamePanel\"") == std::string::npos)
            ADD_FAILURE() << e.text;
    }
}

TEST_F(LevelManagerTest, GenerateLevelStepsInOrderAndAsksForTheInterstitialBeforeTheOldLevelGoes) {
    StoreLevel(12);
    auto& manager = Manager();
    manager.GenerateLevel();
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    const std::string first = manager.CurrentLevel()->GetGameObject().Name();
    // No panel is animating, so the interstitial comes within the call itself. The reward entry
    // carries the level's name, which shows that the build lies between the interstitial and the
    // reward.
    EXPECT_EQ(manager.steps,
              (std::vector<std::string>{"analytics", "interstitial", "reward on " + first, "start 12"}));
    EXPECT_EQ(Crystals(*manager.CurrentLevel()), manager.CurrentLevel()->CountCrystal());
    Step();

    // The first start had no level on the table, so only this second one can show that the old
    // level still stands when the interstitial is asked for.
    manager.steps.clear();
    manager.GenerateCurrentLevel();
    EXPECT_TRUE(manager.levelStandingAtInterstitial);
    EXPECT_EQ(manager.steps.size(), 4u);
    EXPECT_EQ(manager.steps.back(), "start 12");
    // Playing the current level again leaves the stored number as it was.
    EXPECT_EQ(StoredLevel(), 12);
}

TEST_F(LevelManagerTest, NextLevelStoresTheNextNumberAndBuildsItsTemplateTheOldOneGoneByTheFrameEnd) {
    StoreLevel(5);
    auto& manager = Manager();
    manager.GenerateLevel();
    Step();
    LevelController* old = manager.CurrentLevel();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetGameObject().Name(), LevelName(5));
    // A handle can be asked whether its object still exists, which the raw pointer cannot once the
    // frame has ended.
    const Engine::Handle<LevelController> oldHandle(old);

    manager.GenerateNextLevel();
    EXPECT_EQ(StoredLevel(), 6);
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), LevelName(6));
    EXPECT_EQ(manager.steps.back(), "start 6");
    // Marked for removal, still there until the frame ends.
    ASSERT_TRUE(oldHandle);
    EXPECT_TRUE(oldHandle->GetGameObject().IsDestroying());
    // Both levels are found at this moment, the new one and the one waiting to be removed.
    EXPECT_EQ(rt.FindObjectsOfType<LevelController>(true).size(), 2u);

    // Only the new level is drawn in the frame that changes them over.
    std::unordered_set<const Engine::Mesh*> oldMeshes;
    // The old level has to be read before the next step, while its pointer is still valid. The
    // meshes are used only as identities to look for among the drawn batches.
    for (const Engine::MeshRenderer* r :
         old->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true))
        oldMeshes.insert(r->GetMesh().get());
    ASSERT_FALSE(oldMeshes.empty());
    Engine::RenderSystem::Get().Gather();
    int drawnNew = 0;
    const Engine::RenderFrame& frame = Engine::RenderSystem::Get().LastFrame();
    // Goes by the frame's own batch count, not by the length of the vector, and adds up the
    // instances of batches that do not belong to the old level.
    auto check = [&](const std::vector<Engine::DrawBatch>& batches, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const Engine::DrawBatch& batch = batches[i];
            EXPECT_EQ(oldMeshes.count(batch.mesh.get()), 0u)
                << "the old level's " << batch.mesh->name << " is drawn";
            drawnNew += static_cast<int>(batch.instances.size());
        }
    };
    check(frame.opaque, frame.opaqueCount);
    check(frame.transparent, frame.transparentCount);
    // Without this an empty frame would pass, since it draws none of the old meshes either.
    EXPECT_GT(drawnNew, 0);

    Step();
    EXPECT_FALSE(oldHandle);
    const auto levels = rt.FindObjectsOfType<LevelController>();
    // The single level left must also be the one the manager points to, so neither a leftover nor
    // a second copy goes unnoticed.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front(), manager.CurrentLevel());
}

TEST_F(LevelManagerTest, EveryBonusOfferBuildsItsTurntableAndLeavesTheCounterAndRewardsAlone) {
    // An arbitrary number to come back to: it must still be 9 after each bonus level and become 10
    // only at the end.
    StoreLevel(9);
    auto& manager = Manager();
    manager.GenerateLevel();
    Step();
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "bonus/BonusLevel" + std::to_string(i);
        SCOPED_TRACE(path);
        const auto* offer = Engine::Assets::Load<LevelBonusItemInfo>(path);
        ASSERT_NE(offer, nullptr);
        manager.steps.clear();
        // A fresh capture for each offer, so an error is counted against the offer that caused it.
        Engine::LogCapture log;
        manager.GenerateNextBonusLevel(*offer);
        ASSERT_NE(manager.CurrentLevel(), nullptr);
        EXPECT_NE(manager.CurrentLevel()->GetComponent<LevelBonusController>(), nullptr);
        EXPECT_EQ(Crystals(*manager.CurrentLevel()), manager.CurrentLevel()->CountCrystal());
        // Compared with a normal start, the reward and start entries are absent: a bonus level
        // neither hands out the level's reward nor announces a numbered level.
        EXPECT_EQ(manager.steps, (std::vector<std::string>{"bonus analytics", "interstitial"}));
        EXPECT_EQ(StoredLevel(), 9);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        // Ends the frame so that the level replaced in this round is gone before the count.
        Step();
        EXPECT_EQ(rt.FindObjectsOfType<LevelController>().size(), 1u);
    }
    // After a bonus level only GenerateNextLevel moves on.
    manager.GenerateCurrentLevel();
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), LevelName(9));
    manager.GenerateNextLevel();
    EXPECT_EQ(StoredLevel(), 10);
}

TEST_F(LevelManagerTest, TheInterstitialWaitsInTenthsOfASecondWhileAShownPanelAnimatesThenFiresOnce) {
    auto& container = rt.Module<Engine::ServiceContainer>();
    Quillmont::Core::Ui::UiInstaller::InstallBindings(container);
    // Bindings are installed first, then built, and only then can the UI manager be resolved.
    container.Build();
    UiManager* ui = container.Resolve<UiManager>();
    ASSERT_NE(ui, nullptr);
    ui->ShowUiPanel(kPanelScene, false);
    // Showing a panel takes some frames. The loop allows five, and the assertion after it stops
    // the test if the panel never came up, as there would be nothing to wait for.
    for (int i = 0; i < 5 && !ui->IsShowed(kPanelScene); ++i) Step();
    ASSERT_TRUE(ui->IsShowed(kPanelScene));

    StoreLevel(2);
    auto& manager = Manager();
    // Set only once the panel is shown and before the level starts, so the manager's first look
    // already finds an animation running.
    AnimatingPanel::animating = true;
    // Taken after the manager's first frame, so the times below count from the request itself.
    const double start = clock->NowSeconds() * 1000.0;
    manager.GenerateLevel();
    EXPECT_TRUE(manager.interstitialAt.empty());
    Step(60.0);
    Step(39.0);  // 99 ms: not tested again yet
    EXPECT_TRUE(manager.interstitialAt.empty());
    Step(1.0);  // 100 ms: tested, still animating
    EXPECT_TRUE(manager.interstitialAt.empty());

    AnimatingPanel::animating = false;  // the show animation ends at 150 ms
    // Brings the time to 150 ms. The animation is over, but the next look is due only at 200 ms,
    // so neither this step nor the one to 199 ms may fire.
    Step(50.0);
    Step(49.0);
    EXPECT_TRUE(manager.interstitialAt.empty());
    Step(1.0);
    ASSERT_EQ(manager.interstitialAt.size(), 1u);
    // The steps 60 + 39 + 1 + 50 + 49 + 1 add up to 200, the second look after the start.
    EXPECT_DOUBLE_EQ(manager.interstitialAt.front() - start, 200.0);
    // Another full second, ten more intervals, to show that the waiting has stopped after firing.
    for (int i = 0; i < 10; ++i) Step(100.0);
    EXPECT_EQ(manager.interstitialAt.size(), 1u);
}

TEST_F(LevelManagerTest, SettlePanelShowsOverTheOthersAndLeavingItEndsTheLevelTenMillisecondsLater) {
    auto& container = rt.Module<Engine::ServiceContainer>();
    auto recording = std::make_shared<RecordingUi>();
    // Bound under the base type that the manager asks for, while the test keeps its own pointer to
    // read the calls.
    container.BindInstance<UiManager>(std::shared_ptr<UiManager>(recording));
    container.Build();
    StoreLevel(1);
    auto& manager = Manager();
    manager.GenerateLevel();
    Step();

    manager.ShowSettlePanel();
    // "over" means that the other panels are not to be unloaded.
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"show SettlePanel over"}));

    int ended = 0;
    auto sub = LevelController::OnEndLevel.Subscribe([&] { ++ended; });
    // The panel is hidden at once, but the end event has to wait: nothing at 9 ms, one event at 10
    // ms, and still one after a further 100 ms.
    manager.NextLevel();
    EXPECT_EQ(recording->calls.back(), "hide SettlePanel");
    EXPECT_EQ(ended, 0);
    Step(9.0);
    EXPECT_EQ(ended, 0);
    Step(1.0);
    EXPECT_EQ(ended, 1);
    Step(100.0);
    EXPECT_EQ(ended, 1);
}

// Places every piece and pops every bubble, stepping until the level is won.
void Win(LevelController& level, const std::function<void()>& step) {
    // The pieces go through the same sequence one at a time: into the final position, marked as
    // used, then the zone test, whose result is ignored here because the call itself is what the
    // level needs.
    for (const auto& piece : level.ContainerPopIts()) {
        piece->SetFinishPosition();
        piece->SetUsePopIt();
        level.IsAllUseZones();
    }
    level.PopAll();
    // Winning takes some frames after the last pop. The limit of 600 frames, ten seconds at the
    // default step, keeps a level that never ends from hanging the run.
    for (int i = 0; i < 600 && !level.IsEndLevel(); ++i) step();
    // A failed assertion in a helper leaves only the helper: the calling test goes on with its
    // next line, although it is recorded as failed.
    ASSERT_TRUE(level.IsEndLevel());
}

TEST_F(LevelManagerTest, WithoutTheSettleScreenAWonLevelEndsAndTheNextIsBuiltASecondAfterItsPanelTime) {
    StoreLevel(1);
    auto& manager = Manager();
    // Switched before the level starts, so the whole flow runs as it does without that screen.
    manager.settlePanel = false;
    manager.GenerateLevel();
    Step();
    LevelController* first = manager.CurrentLevel();
    ASSERT_NE(first, nullptr);

    int endStages = 0;
    // Subscribes to one named stage of the end event, so the count rises once for each level that
    // runs its ending.
    auto sub =
        LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnEndLevel, [&] { ++endStages; });
    manager.ShowSettlePanel();  // not won yet: nothing moves on
    Win(*first, [&] { Step(); });
    manager.ShowSettlePanel();
    // Stops 20 ms short of the delay, where the won level must still be on the table and the
    // stored number unchanged. The next step reaches the delay exactly.
    Step(LevelManager::kNoSettlePanelNextLevelDelayMs - 20.0);
    EXPECT_EQ(manager.CurrentLevel(), first);
    EXPECT_EQ(StoredLevel(), 1);
    Step(20.0);
    EXPECT_EQ(endStages, 1) << "the won level's end stage runs before it goes";
    EXPECT_EQ(StoredLevel(), 2);
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), LevelName(2));
    // The new level must not take over the won state of the one before it.
    EXPECT_FALSE(manager.CurrentLevel()->IsEndLevel());

    // Moved on by someone else in the meantime: the waiting move-on leaves the new level alone.
    Win(*manager.CurrentLevel(), [&] { Step(); });
    manager.ShowSettlePanel();
    // Moves to level 3 while the move-on from level 2 is still pending. If that one acted as well,
    // the stored number would end at 4.
    manager.GenerateNextLevel();
    Step(LevelManager::kNoSettlePanelNextLevelDelayMs + 100.0);
    EXPECT_EQ(StoredLevel(), 3);
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), LevelName(3));

    // With the in-level panel, its end-of-level flow moves on from the end stage: only that runs.
    manager.gamePanel = true;
    LevelController* third = manager.CurrentLevel();
    Win(*third, [&] { Step(); });
    manager.ShowSettlePanel();
    Step(LevelManager::kNoSettlePanelNextLevelDelayMs + 100.0);
    // One ending from level 1 and one from level 3. Level 2 was replaced before its delay ran out
    // and so added none.
    EXPECT_EQ(endStages, 2);
    EXPECT_EQ(StoredLevel(), 3);
    // The number stays at 3 and the level stays on the table, because with an in-level panel the
    // next start is left to that panel's flow.
    EXPECT_EQ(manager.CurrentLevel(), third);
}

TEST_F(LevelManagerTest, AnUnknownStressTypeInTheGameParametersFailsTheBuildNamingTheSetting) {
    // Created before the parameters are swapped, so the catalogue is already in place and the
    // stress type is the only thing left to fail.
    auto& manager = Manager();
    std::ifstream file(std::string(POPFOLD_CONTENT_DIR) + "/" + Game::DataManager::kAssetPath + ".json");
    nlohmann::json json = nlohmann::json::parse(file);
    // The real parameters are read from the content folder and altered in this one value, so the
    // other settings remain valid.
    json["stressType"] = 7;
    Game::DataManager badHub;
    Engine::JsonReader reader(json, "Data Manager.json");
    badHub.Read(reader);
    // Points the shared instance at a local object. It has to be cleared before this test returns;
    // the checks in between do not leave the test when they fail, so the last line is reached.
    Game::DataManager::SetInstance(&badHub);

    StoreLevel(3);
    Engine::LogCapture log;
    manager.GenerateLevel();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "level 3 cannot be built: \"stressType\" of the game parameters \"Data Manager\" is 7"));
    EXPECT_EQ(manager.CurrentLevel(), nullptr);
    Game::DataManager::SetInstance(nullptr);
}

TEST_F(LevelManagerTest, PopCountsForwardToTheLevelLeftPopCountOneLess) {
    auto& manager = Manager();
    // With no level the count is 0 and not -1: the subtraction seen below applies only to a level
    // on the table.
    EXPECT_EQ(manager.LeftPopCount(), 0);
    EXPECT_EQ(manager.BonusLeftPopCount(), 0);
    EXPECT_EQ(manager.TransformCurrentLevel(), nullptr);
    EXPECT_FALSE(manager.IsAllUseZones());
    manager.CheckEndLevel();  // nothing on the table: nothing to test

    StoreLevel(4);
    manager.GenerateLevel();
    LevelController* level = manager.CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Counted from the components, so the level's own number is checked against something
    // independent of it.
    const int bubbles = static_cast<int>(level->GetComponentsInChildren<PopItItem>().size());
    ASSERT_GT(bubbles, 0);
    EXPECT_EQ(level->LeftPopCount(), bubbles);
    // The manager reports one less than the level does, while the bonus count is passed on
    // unchanged.
    EXPECT_EQ(manager.LeftPopCount(), bubbles - 1);
    EXPECT_EQ(manager.BonusLeftPopCount(), level->BonusLeftPopCount());

    // Hiding only switches the level's object off, so the pointer can still be used afterwards.
    manager.HideLevel();
    EXPECT_FALSE(level->GetGameObject().ActiveSelf());
}

TEST_F(LevelManagerTest, ALevelThatCannotBeBuiltIsALoggedFailureNamingIt) {
    // Before its first frame the manager has no catalogue.
    StoreLevel(7);
    // No step follows, unlike in Manager(), so this start comes before the catalogue has been
    // taken.
    auto& early = rt.CreateGameObject("LevelManager").AddComponent<RecordingLevelManager>();
    {
        Engine::LogCapture log;
        early.GenerateLevel();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                 "level 7 cannot be built: the level catalogue was not taken"));
        EXPECT_EQ(early.CurrentLevel(), nullptr);
        // Analytics and the interstitial come before the build and so are recorded even here,
        // while the reward and start entries need a level and stay away.
        EXPECT_EQ(early.steps, (std::vector<std::string>{"analytics", "interstitial"}));
    }
    // Lets the manager take the catalogue from the regular content before the content root is
    // switched below.
    Step();

    // A bonus offer whose template has no LevelController on its root.
    Engine::Assets::RegisterTemplate(
        "tests/levelmanager/bare",
        [](Engine::Runtime& runtime) -> Engine::GameObject& { return runtime.CreateGameObject("Bare"); });
    Engine::Testing::ContentFolder content;
    // This offer names a template that exists but lacks the component; the one after it names no
    // template at all. The two must be told apart in the log.
    content.Write(
        "bonus/bare.json",
        R"({"type": "LevelBonusItemInfo", "m_reward": {"m_selectLevel": "tests/levelmanager/bare"}})");
    content.Write("bonus/empty.json", R"({"type": "LevelBonusItemInfo"})");
    Engine::Assets::SetContentRoot(content.Root());
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"bonus/bare",
         "the template \"tests/levelmanager/bare\" of the bonus level of \"bonus/bare\" has no "
         "LevelController"},
        {"bonus/empty", "the bonus level of \"bonus/empty\" has no level template to build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto* offer = Engine::Assets::Load<LevelBonusItemInfo>(c.path);
        ASSERT_NE(offer, nullptr);
        Engine::LogCapture log;
        early.GenerateBonusLevel(*offer);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
        EXPECT_EQ(early.CurrentLevel(), nullptr);
        Step();
        // The template does create its object before the missing component is noticed, so the
        // rejected object must be removed again by the end of the frame.
        EXPECT_EQ(rt.Find("Bare"), nullptr);
    }
}

}  // namespace

namespace {

// A level file whose fault shows only when it is first cut costs that level only: the manager plays
// a random level of the catalogue's groups instead, as it does for a file that did not load.
TEST(LevelManagerLateFaultTest, ALevelThatTurnsOutNotToBuildIsReplacedByARandomOne) {
    // Declared before the runtime and therefore destroyed after it, so the folder is still there
    // while the runtime shuts down.
    Engine::Testing::ContentFolder content;
    Engine::Runtime rt;
    Engine::Assets::SetContentRoot(content.Root());
    // A toy 2 across with four cells of 0.5 to a side, so the grid fits it exactly. NAME and SEED
    // are replaced for each file.
    const std::string level = R"({"type": "LevelDescription", "name": "NAME",
        "outline": {"points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
        "bubbles": {"layout": "grid", "pitch": 0.5, "radius": 0.15}, "pieces": ["AAAA", "AAAA", "AAAA", "AAAA"],
        "crystals": 2, "seed": SEED})";
    auto write = [&](const std::string& path, const std::string& name, const std::string& seed) {
        std::string text = level;
        // Both placeholders are four characters long, hence the 4. The search is case-sensitive,
        // so the lower-case keys "name" and "seed" are not hit.
        text.replace(text.find("NAME"), 4, name);
        text.replace(text.find("SEED"), 4, seed);
        content.Write(path, text);
    };
    // The two files differ only in name and seed, so the seed of -1 is what keeps the first from
    // being built.
    write("levels/late.json", "Late", "-1");
    write("levels/good.json", "Good", "3");
    // The only group holds one level, so the random choice has a single possible outcome and the
    // test can expect it by name.
    content.Write("levels/group.json", R"({"type": "LevelVariantsData", "m_levels": ["levels/good"]})");
    // Level 1 points straight at the faulty file, while the group offers the one that works.
    content.Write("levels/Level Data.json", R"({"type": "LevelData", "m_levels": [
        {"m_levelVariant": "levels/group", "m_selectLevel": "levels/late"}], "m_levelVariants": ["levels/group"]})");
    content.Write("Player Data.json", R"({"type": "PlayerData"})");
    // The "Somewhere" entries fill in settings that this test does not use; no such file is
    // written to the folder.
    content.Write("Data Manager.json", R"({"type": "Game.DataManager", "editorCheck": "WithBonus",
        "stressType": "Base", "IsEnablePuzzleLevel": true, "IsEnablePuzzleBonus": true, "IsFreeBonusLevel": false,
        "m_playerData": "Player Data", "m_levelData": "levels/Level Data", "m_uiDataConfig": "Somewhere",
        "m_popItSkinData": "Somewhere", "m_tableSkinData": "Somewhere", "m_SoundData": "Somewhere",
        "m_levelRewardDataBase": "Somewhere", "m_levelRewardDataWithBonus": "Somewhere",
        "m_levelRewardDataWithoutCurrency": "Somewhere"})");
    Engine::LogCapture log;
    ASSERT_NE(Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath), nullptr);
    // There is no fixture here, so the test holds the scoped key itself for as long as it changes
    // the stored level.
    const CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_LEVEL};
    Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_LEVEL, 1);

    auto& manager = rt.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    // The first frame, in which the manager takes the catalogue.
    rt.Step(1 / 60.0f);
    manager.GenerateLevel();
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(), "Good");
    // Both messages are wanted: an error naming the faulty file and a warning telling which level
    // was replaced.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "late.json"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "Level 1 is skipped; playing a random level instead"));
}

}  // namespace
