#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boot/BootScenes.h"
#include "boot/GameManager.h"
#include "boot/InitHelper.h"
#include "boot/LoadingManager.h"
#include "core/game/DataManager.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/TouchLock.h"
#include "platform/AudioManager.h"
#include "platform/VibroManager.h"
#include "sdk/BriskoSdk.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The application from its start-up hook through the loading scene into the game scene.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }

    // The loading scene is built on the second frame.
    void StepIntoLoadingScene() {
        rt.Step(kFrame);
        rt.Step(kFrame);
    }
    LoadingManager* Loading() const { return rt.FindObjectOfType<LoadingManager>(); }
    const std::string& ActiveScene() const { return rt.Scenes().ActiveScene().Name(); }

    Engine::Runtime rt;
    Engine::LogCapture cap;
};

TEST_F(StartupTest, BootsThroughTheLoadingSceneIntoTheGameScene) {
    StepIntoLoadingScene();
    ASSERT_EQ(ActiveScene(), Game::BootScenes::kLoading);
    Engine::Handle<LoadingManager> loading(Loading());
    ASSERT_TRUE(loading);
    Engine::Handle<Engine::Slider> bar(loading->LoadingBar());
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->Interactable());

    // Until the game scene has loaded, the bar only rises, and it ends full.
    std::vector<float> values{bar->Value()};
    int frames = 0;
    while (!(loading->Loading() && loading->Loading()->IsDone()) && frames++ < 600) {
        rt.Step(kFrame);
        values.push_back(bar->Value());
    }
    ASSERT_LT(frames, 600) << "the game scene never loaded";
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << "frame " << i;
    EXPECT_GT(values.size(), static_cast<std::size_t>(BriskoSdk::kDefaultStartupFrames));
    // The SDK's start-up fills the first half, the scene load the second.
    auto shown = [&](float v) { return std::find(values.begin(), values.end(), v) != values.end(); };
    EXPECT_TRUE(shown(0.5f));
    EXPECT_TRUE(shown(0.75f));
    EXPECT_GT(std::count_if(values.begin(), values.end(), [](float v) { return v > 0 && v < 0.5f; }), 10);
    EXPECT_TRUE(BriskoSdk::Current().IsInitialized());

    EXPECT_EQ(ActiveScene(), Game::BootScenes::kGame);
    EXPECT_EQ(rt.Scenes().GetSceneByName(Game::BootScenes::kLoading), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(Game::DataManager::Instance(), nullptr);
    EXPECT_NE(rt.Module<Engine::ServiceContainer>().TryResolve<Quillmont::Core::Ui::UiManager>(), nullptr);

    // The loading object lingers over the game scene, full, for 1 s, but fades out at once so the
    // table shows through, and stops catching touches.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    Engine::Handle<Engine::CanvasGroup> overlay(loading->GetGameObject().GetComponent<Engine::CanvasGroup>());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->BlocksRaycasts());
    float lingered = kFrame;
    while (lingered < 0.95f) {
        rt.Step(kFrame);
        lingered += kFrame;
        if (lingered > LoadingManager::kFadeOutSeconds + 2 * kFrame) {
            EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
        }
    }
    EXPECT_TRUE(loading) << "gone too early";
    for (int i = 0; i < 6; ++i) rt.Step(kFrame);
    EXPECT_FALSE(loading) << "still there 1 s after the game scene loaded";
    EXPECT_FALSE(bar);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);
}

TEST_F(StartupTest, TheBarNeverMovesBackEvenWhenASourceReportsLess) {
    StepIntoLoadingScene();
    Engine::Handle<LoadingManager> loading(Loading());
    ASSERT_TRUE(loading);
    Engine::Handle<Engine::Slider> bar(loading->LoadingBar());
    for (int i = 0; i < 3; ++i) rt.Step(kFrame);
    // Further on than both sources: the SDK's half and the load's first reports stay below it.
    bar->SetValue(0.8f);
    float previous = bar->Value();
    for (int i = 0; i < 120 && loading; ++i) {
        rt.Step(kFrame);
        if (!loading) break;
        EXPECT_GE(bar->Value(), previous);
        if (loading->Loading() && !loading->Loading()->IsDone()) {
            EXPECT_FLOAT_EQ(bar->Value(), 0.8f);
        }
        previous = bar->Value();
    }
    EXPECT_FLOAT_EQ(previous, 1.0f);
}

TEST_F(StartupTest, GoToGameStartsOneLoadOnly) {
    StepIntoLoadingScene();
    LoadingManager* loading = Loading();
    ASSERT_NE(loading, nullptr);
    loading->GoToGame();
    Engine::AsyncOperationPtr first = loading->Loading();
    ASSERT_NE(first, nullptr);
    loading->GoToGame();
    EXPECT_EQ(loading->Loading(), first);
    for (int i = 0; i < 5; ++i) rt.Step(kFrame);
    EXPECT_EQ(ActiveScene(), Game::BootScenes::kGame);
    EXPECT_EQ(rt.FindObjectsOfType<GameManager>().size(), 1u);
}

}  // namespace

namespace {

// Everything class-wide the game keeps lives with its runtime: a game booted and played in one
// runtime leaves nothing behind for the next.
TEST(StartupWorldTest, ASecondRuntimeStartsWithNoListenersNoJellyAndAClosedHapticsGate) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first runtime" : "second runtime");
        Engine::Runtime rt;
        EXPECT_EQ(TouchLock::OnSuccessTouch.ListenerCount(), 0);
        EXPECT_EQ(PlayerController::OnCompleteMerge.ListenerCount(), 0);
        EXPECT_EQ(PopItItem::OnPopItem.ListenerCount(), 0);
        EXPECT_EQ(LevelController::OnEndLevel.ListenerCount(), 0);
        EXPECT_EQ(LevelBonusController::OnUpdatePopIt.ListenerCount(), 0);
        EXPECT_FALSE(JellyAnimation::Sequence().IsActive());
        EXPECT_FALSE(VibroManager::IsActive());
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_EQ(AudioManager::Instance(), nullptr);

        Engine::LogCapture cap;
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
        for (int frame = 0; frame < 600 && !GameManager::Instance(); ++frame) rt.Step(kFrame);
        ASSERT_NE(GameManager::Instance(), nullptr);
        for (int frame = 0; frame < 30; ++frame) rt.Step(kFrame);
        // The level is on the table and listening; a grab would start a jelly wobble.
        EXPECT_GT(PopItItem::OnPopItem.ListenerCount() + LevelController::OnEndLevel.ListenerCount(), 0);
        EXPECT_GT(TouchLock::OnSuccessTouch.ListenerCount(), 0);
        EXPECT_NE(AudioManager::Instance(), nullptr);
        VibroManager::ChangeState(true);
    }
}

}  // namespace
