/*
 * Checks how the game root starts: what it does on creation, what waits for the first frame, which
 * builds grant crystals, and what it logs when the data hub or the level manager is missing.
 * BuildGameManager replaces the virtual steps with notes of the calls, while SettingsGameManager
 * keeps the real reading of the package mode. AddComponent already runs the creation work, so
 * stored values, package mode, bindings and content root have to be set before it. The last test
 * covers the touch lock event.
 */
#include "boot/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerData.h"
#include "core/ScopedStoreKeys.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "platform/AndroidSettings.h"
#include "platform/PlatformInstaller.h"
#include "support/ScopedEnv.h"

namespace {

// A game root on a build of a chosen package mode, noting what it asks of the layers around it.
class BuildGameManager final : public GameManager {
public:
    // Static because the mode is read while AddComponent is still running, before a test has an
    // object to set it on. It outlives each test, so whoever changes it must put it back.
    static inline int packageMode = kPackageModeNone;
    std::vector<bool> testModes;
    std::vector<const char*> steps;

protected:
    int ReadPackageMode() const override { return packageMode; }
    void SetSdkTestMode(bool testMode) override { testModes.push_back(testMode); }
    void InitSkinCatalogues() override { steps.push_back("skins"); }
    void GenerateLevel() override { steps.push_back("level"); }
    void ShowGamePanel() override { steps.push_back("panel"); }
};

TEST(GameManagerTest, CreationLoadsTheHubAndSetsUpTheEngineThenTheFirstFrameStartsTheLevel) {
    Engine::Runtime rt;
    Engine::Application::Get().SetTargetFrameRate(30);
    // Turned on first, so that finding it off after creation shows the manager's own doing.
    rt.Module<Engine::Input>().SetMultiTouchEnabled(true);
    ASSERT_EQ(Game::DataManager::Instance(), nullptr);

    auto& gm = rt.CreateGameObject("GameManager").AddComponent<BuildGameManager>();
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_NE(Game::DataManager::Instance(), nullptr);
    EXPECT_EQ(Engine::Application::Get().TargetFrameRate(), GameManager::kTargetFps);
    EXPECT_FALSE(rt.Module<Engine::Input>().MultiTouchEnabled());
    // Creation stops at the skin catalogues; level and panel must wait for the first frame.
    EXPECT_EQ(gm.steps, (std::vector<const char*>{"skins"}));

    rt.Step(1 / 60.f);
    EXPECT_EQ(gm.steps, (std::vector<const char*>{"skins", "level", "panel"}));
}

TEST(GameManagerTest, TestBuildsStartEveryRunWithTheGrantOthersKeepTheStoredCount) {
    struct Case {
        int mode;
        int crystals;
        bool testMode;
    };
    // Every case starts from 123 stored crystals. Common and sucai replace them with the grant and
    // switch the SDK to test mode; none and cheat keep 123 and leave the SDK alone.
    const Case cases[] = {
        {GameManager::kPackageModeNone, 123, false},
        {GameManager::kPackageModeCommon, GameManager::kTestBuildCrystals, true},
        {GameManager::kPackageModeSucai, GameManager::kTestBuildCrystals, true},
        {GameManager::kPackageModeCheat, 123, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine::Runtime rt;
        CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_CRYSTALS};
        Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_CRYSTALS, 123);
        BuildGameManager::packageMode = c.mode;

        auto& gm = rt.CreateGameObject("GameManager").AddComponent<BuildGameManager>();
        EXPECT_EQ(Engine::Store::Get().GetInt(PlayerData::CONST_PLAYER_CRYSTALS), c.crystals);
        // The hub's player data must show the grant as well as the store, or the game would go on
        // with the old count.
        EXPECT_EQ(Game::DataManager::Instance()->PlayerData()->Crystals(), c.crystals);
        // For the other builds the expected list is empty: SetSdkTestMode must not be called at
        // all, not even with false.
        EXPECT_EQ(gm.testModes, c.testMode ? std::vector<bool>{true} : std::vector<bool>{});
    }
    // Puts the shared mode back for the tests that rely on the default.
    BuildGameManager::packageMode = GameManager::kPackageModeNone;
}

// The package mode as the build settings give it, read through the container's AndroidManager.
class SettingsGameManager final : public GameManager {
protected:
    // Only level and panel are stubbed; package mode, SDK mode and skin catalogues run as in
    // GameManager.
    void GenerateLevel() override {}
    void ShowGamePanel() override {}
};

TEST(GameManagerTest, ATestBuildFromTheBuildSettingsGrantsItsCrystalsOncePerStart) {
    // The word is read in a short-lived runtime that is gone before the loop creates its own.
    const std::string word = [] {
        Engine::Runtime rt;
        return AndroidSettings::PackageModeWord();
    }();
    TestSupport::ScopedEnv env(AndroidSettings::kCustomSettingsVariable,
                               ("PackageMode_" + word + "common").c_str());
    // The first start finds 7 crystals, the second a count equal to the grant. Both must end at
    // exactly the grant, so it replaces the count and is not added to it.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Engine::Runtime rt;
        CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_CRYSTALS};
        // What the last start left, or a count of the player's own.
        Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_CRYSTALS,
                                    start == 0 ? 7 : GameManager::kTestBuildCrystals);
        // Needed before the manager is added, since it looks up the package mode through this
        // container on creation.
        PlatformInstaller::InstallBindings(rt.Module<Engine::ServiceContainer>());
        rt.CreateGameObject("GameManager").AddComponent<SettingsGameManager>();
        EXPECT_EQ(Engine::Store::Get().GetInt(PlayerData::CONST_PLAYER_CRYSTALS),
                  GameManager::kTestBuildCrystals);
    }
}

TEST(GameManagerTest, WithoutTheHubTheGameDoesNotStartAndSaysWhy) {
    Engine::Runtime rt;
    Engine::Testing::ContentFolder empty;
    // An empty content root leaves no hub to load.
    Engine::Assets::SetContentRoot(empty.Root());
    Engine::LogCapture cap;
    auto& gm = rt.CreateGameObject("GameManager").AddComponent<BuildGameManager>();
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "the data hub \"Data Manager\" could not be loaded"));
    // Not even "skins" is noted, so the start is given up before the catalogues.
    EXPECT_TRUE(gm.steps.empty());
}

TEST(GameManagerTest, WithoutALevelManagerTheFirstFrameSaysThereIsNoLevel) {
    Engine::Runtime rt;
    Engine::LogCapture cap;
    // The plain GameManager is used because BuildGameManager would only note the level step
    // instead of running it.
    auto& gm = rt.CreateGameObject("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(gm.LevelManager(), nullptr);
    rt.Step(1 / 60.f);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "GameManager: no level manager in the scene"));
}

TEST(GameManagerTest, TouchLockRaisesTheLastCallToEveryListener) {
    Engine::Runtime rt;
    auto& gm = rt.CreateGameObject("GameManager").AddComponent<BuildGameManager>();
    gm.UnlockTouch();  // nobody listens yet: nothing happens

    // Declared before the subscriptions, so both lists outlive the handles a and b.
    std::vector<bool> first, second;
    auto a = GameManager::OnSuccessTouch.Subscribe([&](bool locked) { first.push_back(locked); });
    auto b = GameManager::OnSuccessTouch.Subscribe([&](bool locked) { second.push_back(locked); });
    gm.LockTouch();
    gm.LockTouch();
    gm.UnlockTouch();
    gm.UnlockTouch();  // not locked: raised again all the same
    // Four calls give four entries, so repeats are not merged. The unlock made before anyone
    // subscribed is not delivered later, or the lists would begin with false.
    const std::vector<bool> expected{true, true, false, false};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

}  // namespace
