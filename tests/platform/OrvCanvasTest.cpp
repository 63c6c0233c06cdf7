/*
 * Drives the platform overlay through a running engine and checks what it leaves on screen, on the
 * game clock and in the ad layer. The service bindings go in first, the container is built, and
 * then the overlay is made; after that the tests reach its parts mostly through the
 * OrvCanvasRegistry resolved from the container. The exit pop-up, toasts and advert rectangles run
 * on the OrvCanvasTest fixture, the advert cases on AdsWorld, which also configures OrvSdk, and
 * the cheat panel on a runtime made anew for each package mode. Frames are stepped by hand, so
 * waiting is a matter of counting steps.
 */
#include "platform/OrvCanvas.h"

#include <gtest/gtest.h>

#include "core/CoreInstaller.h"
#include "core/PlayerData.h"
#include "core/ScopedStoreKeys.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/TouchLock.h"
#include "platform/AndroidManager.h"
#include "platform/AndroidSettings.h"
#include "platform/BriskoAdsType.h"
#include "platform/CheatPanel.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/OrvOverlayBuilder.h"
#include "platform/PlatformInstaller.h"
#include "platform/PopupExitGame.h"
#include "platform/SDKManager.h"
#include "sdk/OrvAdOverlay.h"
#include "sdk/OrvSdk.h"
#include "support/ScopedEnv.h"

namespace {

// Ten frames make one second, so the toast checks can count whole frames: Frames(20) is exactly
// the two seconds a toast lasts.
constexpr float kFrame = 0.1f;

// The game's services and the overlay, as the game scene sets them up.
struct OrvCanvasTest : ::testing::Test {
    Engine::Runtime rt;
    OrvCanvasRegistry* registry = nullptr;

    // The order matters: the container has to be built before the registry can be resolved. A
    // fatal failure in SetUp keeps the test body from running, which is why the tests use registry
    // without a null check.
    void SetUp() override {
        auto& container = rt.Module<Engine::ServiceContainer>();
        Quillmont::Core::CoreInstaller::InstallBindings(container);
        PlatformInstaller::InstallBindings(container);
        container.Build();
        OrvOverlayBuilder::Instantiate(rt);
        registry = container.Resolve<OrvCanvasRegistry>();
        ASSERT_NE(registry, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) rt.Step(kFrame);
    }
    // The press and the release get a frame each, so two calls in a row are two separate presses
    // and not one long hold.
    void PressBack() {
        Engine::Input::Get().Feed(Engine::InputEvent::KeyDown(Engine::Key::Escape));
        rt.Step(kFrame);
        Engine::Input::Get().Feed(Engine::InputEvent::KeyUp(Engine::Key::Escape));
        rt.Step(kFrame);
    }
    PopupExitGame& Popup() { return *registry->ExitGame(); }
    // Judged by the CanvasGroup and not by the active flag: a pop-up at partial alpha, or one that
    // lets touches through, counts as hidden.
    bool PopupVisible() {
        auto* group = Popup().GetGameObject().GetComponent<Engine::CanvasGroup>();
        return group->Alpha() == 1.0f && group->BlocksRaycasts();
    }
};

TEST_F(OrvCanvasTest, EveryRoleRegistersAndThePlainBuildHidesItsTestDoors) {
    ASSERT_TRUE(registry->ExitInstance);
    ASSERT_TRUE(registry->TipsInstance);
    ASSERT_TRUE(registry->Instance);
    EXPECT_EQ(registry->ExitInstance->CanvasType, OrvCanvasType::exit);
    EXPECT_EQ(registry->TipsInstance->CanvasType, OrvCanvasType::tips);
    EXPECT_NE(registry->ExitGame(), nullptr);
    EXPECT_TRUE(registry->s_miniVideoRect);
    EXPECT_TRUE(registry->s_nativeRect);
    EXPECT_FALSE(PopupVisible());
    // The panel is registered even in a plain build; what is left out is the button that leads to
    // it.
    ASSERT_TRUE(registry->Cheat);
    EXPECT_EQ(rt.Find("CheatBtn"), nullptr);
    // No store channel on the desktop: no feedback and no more-games button.
    EXPECT_EQ(rt.Find("Orv FeedbackBtn"), nullptr);
    EXPECT_EQ(rt.Find("Orv OppoCenter"), nullptr);
    // The overlay outlives the scene it was made in, and is made once.
    EXPECT_EQ(&OrvOverlayBuilder::Instantiate(rt), rt.Find(OrvOverlayBuilder::kRootName));
}

// The pause is a time scale of 0: frames are still stepped, but DeltaTime stays 0 until Hide
// brings the scale back to 1.
TEST_F(OrvCanvasTest, BackPressedTwiceShowsOnePopupAndTheClockStaysPausedUntilItHides) {
    int hides = 0;
    auto subscription = Popup().OnSpecialHideEvent.Subscribe([&] { ++hides; });
    PressBack();
    EXPECT_TRUE(Popup().IsActive());
    EXPECT_TRUE(PopupVisible());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The second press must neither close the pop-up nor pause again. A second pause that stored
    // the current scale of 0 as the one to go back to would leave the game stopped after Hide.
    PressBack();
    EXPECT_TRUE(Popup().IsActive());
    Frames(30);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);

    Popup().Hide();
    EXPECT_FALSE(PopupVisible());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // Counted after two presses and one Hide, so a pop-up opened twice over would show up here as
    // a wrong count.
    EXPECT_EQ(hides, 1);
    // One pause, one recovery: a stray second Hide leaves the clock alone.
    Engine::Time::SetTimeScale(0.5f);
    // 0.5 is neither the paused 0 nor the normal 1, so a Hide that restored the clock again would
    // be seen whichever value it wrote.
    Popup().Hide();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(OrvCanvasTest, ThePopupLocksTheTableAndGivesBackOnlyWhatItTook) {
    std::vector<bool> raised;
    // The subscription is declared after the vector it writes to, so it is destroyed first and the
    // handler cannot outlive its target.
    auto listener = TouchLock::OnSuccessTouch.Subscribe([&](bool locked) { raised.push_back(locked); });
    PressBack();
    Popup().Hide();
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // A screen that locked the table keeps it locked after the pop-up.
    raised.clear();
    TouchLock::LockTouch();
    PressBack();
    Popup().Hide();
    // No false among the events: closing the pop-up did not release the lock that LockTouch() had
    // taken before it opened.
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
}

TEST_F(OrvCanvasTest, AHideListenerGoneWithItsPanelIsNeverCalled) {
    int calls = 0;
    {
        auto& panel = rt.CreateGameObject("Panel");
        // Owns the subscription, so that it ends together with the panel. The handler counts into
        // a local of the test, which is still alive when Hide runs, so a stray call would be
        // counted and not touch dead memory.
        struct Holder : Engine::Component {
            Engine::Subscription hide;
        };
        panel.AddComponent<Holder>().hide = Popup().OnSpecialHideEvent.Subscribe([&] { ++calls; });
        // The panel is destroyed and a frame stepped before the pop-up opens, so the subscription
        // is gone by the time Hide raises its event.
        rt.Destroy(panel);
        Frames(1);
    }
    PressBack();
    Popup().Hide();
    EXPECT_EQ(calls, 0);
}

TEST_F(OrvCanvasTest, ConfirmingQuitsUnlessAScreenTookTheExitOver) {
    int exits = 0;
    {
        // While this subscription stands, QuitGame() calls the handler in place of quitting, yet
        // still closes the pop-up.
        auto takeOver = Popup().OnSpecialExitEvent.Subscribe([&] { ++exits; });
        PressBack();
        Popup().QuitGame();
        EXPECT_EQ(exits, 1);
        EXPECT_FALSE(Popup().IsActive());
        EXPECT_FALSE(Engine::Application::Get().QuitRequested());
        PressBack();
        // Cleared while takeOver is still alive, so the subscription is released at the end of the
        // block, after its event was emptied; that order has to work. The pop-up stays open for
        // the confirmation that follows.
        Popup().ClearEvent();
    }
    Popup().QuitGame();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Engine::Application::Get().QuitRequested());
}

// A subscriber to the show event replaces the pop-up altogether. The clock must keep running,
// because with no pop-up there would be no Hide to start it again.
TEST_F(OrvCanvasTest, AShowTakenOverShowsNothingAndDoesNotPause) {
    int shows = 0;
    auto takeOver = Popup().OnSpecialShowEvent.Subscribe([&] { ++shows; });
    PressBack();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(OrvCanvasTest, TwoToastsASecondApartStayUntilTwoSecondsAfterTheSecond) {
    OrvCanvas& tips = *registry->TipsInstance;
    auto* text = tips.txtTips.Get();
    registry->ShowTips("广告未加载");
    EXPECT_TRUE(tips.IsTipShown());
    Frames(10);
    registry->ShowTips("广告加载失败");
    EXPECT_EQ(text->GetText(), "广告加载失败");
    // The second toast came at 1.0 s, so this is 2.9 s after the first and 1.9 s after the second.
    // Had the first toast's countdown gone on, the text would have vanished ten frames into this
    // wait; the next frame completes the two seconds.
    Frames(19);
    EXPECT_TRUE(tips.IsTipShown());
    Frames(1);
    EXPECT_FALSE(tips.IsTipShown());
}

TEST_F(OrvCanvasTest, AToastOverThePausedGameStillGoes) {
    PressBack();
    registry->ShowTips("广告未加载");
    // The open pop-up holds the time scale at 0, so these two seconds pass in unscaled time alone.
    // A toast counted down on scaled time would never leave the screen.
    Frames(20);
    EXPECT_FALSE(registry->TipsInstance->IsTipShown());
}

TEST_F(OrvCanvasTest, WithoutATipsElementAToastIsDropped) {
    rt.Destroy(registry->TipsInstance->GetGameObject());
    Frames(1);
    registry->ShowTips("广告未加载");  // nothing to show it on, and nothing breaks
    // The registry's reference reads as empty once its object is destroyed, although nothing here
    // resets it.
    EXPECT_FALSE(registry->TipsInstance);
}

TEST_F(OrvCanvasTest, TheMiniVideoRectangleGoesOverItsTargetOnceUntilReset) {
    auto& camera = rt.CreateGameObject("UI Camera").AddComponent<Engine::Camera>();
    auto& canvas = rt.CreateGameObject("Panel").AddComponent<Engine::Canvas>();
    // The target is drawn through a camera, so its position has to be turned into screen
    // coordinates before it can be compared with the overlay's rectangles. The checks below
    // therefore use ScreenCenter().
    canvas.SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetRenderCamera(&camera);
    auto& target = Engine::RectTransform::Create("Target", canvas.GetRectTransform());
    target.SetPointAnchored({0.25f, 0.3f}, {240, 320});
    registry->SetTargetMiniRect(&target);
    registry->SetTargetNativeRect(&target);
    Engine::RectTransform& mini = *registry->s_miniVideoRect;
    Engine::RectTransform& native = *registry->s_nativeRect;

    // Positions go through several float conversions, so they are compared to within half a unit
    // and not for equality.
    const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 0.5f; };
    registry->ShowMiniVideo();
    registry->ShowNative();
    EXPECT_TRUE(near(*mini.ScreenCenter(), *target.ScreenCenter()));
    EXPECT_TRUE(near(*native.ScreenCenter(), *target.ScreenCenter()));
    // The mini video rectangle must take over the target's SizeDelta exactly, while the native one
    // is held to the resulting size.
    EXPECT_EQ(mini.SizeDelta(), target.SizeDelta());
    EXPECT_TRUE(near(native.Size(), target.Size()));
    // Checks the rectangle handed out in screen terms as well as the transform: its centre is the
    // corner plus half the size.
    const Engine::Screen::Rect drawn = OrvCanvasRegistry::ScreenRectOf(mini);
    EXPECT_TRUE(near({drawn.x + drawn.width / 2, drawn.y + drawn.height / 2}, *target.ScreenCenter()));

    // With the target moved, a repeated show keeps the first placement; ResetRect() is what makes
    // the next show measure the target again. A screen that moves its target has to reset first.
    target.SetAnchoredPosition({100, 0});
    registry->ShowMiniVideo();
    EXPECT_FALSE(near(*mini.ScreenCenter(), *target.ScreenCenter()));
    registry->ResetRect();
    registry->ShowMiniVideo();
    EXPECT_TRUE(near(*mini.ScreenCenter(), *target.ScreenCenter()));
}

// The overlay over the local ad layer, every advert ready at once, on a store channel.
struct AdsWorld {
    Engine::Runtime rt;
    // Bound to a module of rt, so rt has to be declared above it: members are initialised in the
    // order of declaration.
    Engine::ServiceContainer& services = rt.Module<Engine::ServiceContainer>();
    OrvCanvasRegistry* registry = nullptr;

    // Call once, before using registry, which is null until then. The settings go to the ad layer
    // before the overlay is made, because the channel decides which store buttons the overlay has.
    void Start(const std::string& channel, bool storeExitDialog = false) {
        Quillmont::Core::CoreInstaller::InstallBindings(services);
        PlatformInstaller::InstallBindings(services);
        services.Build();
        OrvSettings settings;
        settings.defaults = {1.0, 0.0};
        settings.failRate = 0.0;
        settings.channel = channel;
        settings.storeExitDialog = storeExitDialog;
        OrvSdk::Current().SetSettings(settings);
        OrvOverlayBuilder::Instantiate(rt);
        registry = services.Resolve<OrvCanvasRegistry>();
        rt.Step(kFrame);  // the placements load
    }
};

TEST(OrvCanvasAdsTest, TheExitPopupHidesTheRectangleAdvertsAndShowsTheGameOutInterstitial) {
    AdsWorld world;
    world.Start("local");
    Engine::Runtime& rt = world.rt;
    OrvCanvasRegistry* registry = world.registry;
    registry->ShowNative();
    // The rectangle advert is looked up after a frame, which gives the request time to reach the
    // ad layer.
    rt.Step(kFrame);
    EXPECT_NE(OrvSdk::Current().Rectangle(BriskoAdsType::NativeAd), nullptr);
    registry->ExitGame()->Show();
    rt.Step(kFrame);
    EXPECT_EQ(OrvSdk::Current().Rectangle(BriskoAdsType::NativeAd), nullptr);
    ASSERT_NE(OrvSdk::Current().Showing(), nullptr);
    EXPECT_EQ(OrvSdk::Current().Showing()->Place(), BriskoAdsType::InterstitialGameOut);
}

// Found by the random-input run: on a phone a full-screen advert has the back key to itself; here
// it reached the game under the advert, which opened the exit pop-up behind it, stopped the clock
// and asked for a second advert.
TEST(OrvCanvasAdsTest, TheBackKeyDuringAnAdvertLeavesTheGameAlone) {
    AdsWorld world;
    world.Start("local");
    Engine::Runtime& rt = world.rt;
    bool closed = false;
    world.services.Resolve<SDKManager>()->ShowRewarded(BriskoAdsType::RewardSingleReward,
                                                       [&closed](bool) { closed = true; });
    ASSERT_NE(OrvSdk::Current().Showing(), nullptr);
    // Both key codes are tried, since either of them opens the pop-up when no advert is in the
    // way: PressBack() sends Escape, and the end of this test sends Back.
    for (Engine::Key key : {Engine::Key::Back, Engine::Key::Escape}) {
        Engine::Input::Get().Feed(Engine::InputEvent::KeyDown(key));
        rt.Step(kFrame);
        Engine::Input::Get().Feed(Engine::InputEvent::KeyUp(key));
        rt.Step(kFrame);
    }
    EXPECT_FALSE(world.registry->ExitGame()->IsActive());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    ASSERT_NE(OrvSdk::Current().Showing(), nullptr);
    EXPECT_EQ(OrvSdk::Current().Showing()->Place(), BriskoAdsType::RewardSingleReward);
    // The reward callback has not run either, so the key did not close the advert behind the
    // player's back.
    EXPECT_FALSE(closed);

    // Once the advert has gone, the back key opens the pop-up again.
    OrvSdk::Current().Showing()->Close();
    rt.Step(kFrame);
    ASSERT_EQ(OrvSdk::Current().Showing(), nullptr);
    Engine::Input::Get().Feed(Engine::InputEvent::KeyDown(Engine::Key::Back));
    rt.Step(kFrame);
    EXPECT_TRUE(world.registry->ExitGame()->IsActive());
}

TEST(OrvCanvasAdsTest, AStoreWithItsOwnExitDialogGetsToShowIt) {
    AdsWorld world;
    world.Start("local", true);
    OrvCanvasRegistry* registry = world.registry;
    // The store's dialog takes the place of the pop-up, so the pop-up must not become active and
    // the clock must not stop.
    registry->ExitGame()->Show();
    EXPECT_FALSE(registry->ExitGame()->IsActive());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Engine::Application::Get().QuitRequested());  // the stand-in dialog quits at once
}

TEST(OrvCanvasAdsTest, TheChannelDecidesTheFeedbackAndMoreGamesButtons) {
    struct Case {
        const char* channel;
        bool feedback;
        bool moreGames;
    };
    for (const Case& c : {Case{"vivo", true, false}, Case{"oppo", true, true}, Case{"local", false, false}}) {
        SCOPED_TRACE(c.channel);
        // A new world for each channel: Instantiate() hands back the existing overlay on a second
        // call in one runtime, so the buttons would stay those of the first channel.
        AdsWorld world;
        world.Start(c.channel);
        EXPECT_EQ(world.rt.Find("Orv FeedbackBtn") != nullptr, c.feedback);
        EXPECT_EQ(world.rt.Find("Orv OppoCenter") != nullptr, c.moreGames);
    }
}

TEST(OrvCanvasCheatTest, OnlyACheatBuildOpensTheTestPanelWhichPaysAndForces) {
    for (const char* mode : {"common", "cheat"}) {
        SCOPED_TRACE(mode);
        Engine::Runtime rt;
        // Money() below changes the player's crystals, so their stored value is guarded for the
        // length of the round.
        CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_CRYSTALS};
        // Set before the services and the overlay are made, since the package mode decides whether
        // the button exists, and kept until the round ends.
        TestSupport::ScopedEnv env(AndroidSettings::kCustomSettingsVariable,
                                   ("PackageMode_" + AndroidSettings::PackageModeWord() + mode).c_str());
        auto& container = rt.Module<Engine::ServiceContainer>();
        Quillmont::Core::CoreInstaller::InstallBindings(container);
        PlatformInstaller::InstallBindings(container);
        container.Build();
        OrvOverlayBuilder::Instantiate(rt);
        auto* registry = container.Resolve<OrvCanvasRegistry>();
        const bool cheat = std::string(mode) == "cheat";
        Engine::GameObject* door = rt.Find("CheatBtn");
        EXPECT_EQ(door != nullptr, cheat);

        // Called directly, past the button, to show that a plain build keeps the panel shut even
        // when something reaches the call.
        registry->Instance->Cheat();
        CheatPanel& panel = *registry->Cheat;
        EXPECT_EQ(panel.IsShown(), cheat);
        if (!cheat) continue;
        // The asset is loaded first because the lines below go through DataManager::Instance().
        ASSERT_NE(Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath), nullptr);
        const int before = Game::DataManager::Instance()->PlayerData()->Crystals();
        panel.Money();
        EXPECT_EQ(Game::DataManager::Instance()->PlayerData()->Crystals(),
                  before + CheatPanel::kMoneyCrystals);
        // The buttons are pressed one after another on the same panel, so RewardLevel goes from 1
        // to 3 and then back to 0.
        panel.Shop();
        EXPECT_EQ(panel.RewardLevel, 1);
        panel.Bonus();
        EXPECT_EQ(panel.RewardLevel, 3);
        panel.Cancel();
        EXPECT_EQ(panel.RewardLevel, 0);
        SDKManager* sdk = container.Resolve<SDKManager>();
        ASSERT_FALSE(sdk->TestMode);
        panel.AdState();
        EXPECT_TRUE(sdk->TestMode);
        // The label names what the next press will do, not the present state: with test mode on
        // adverts are off, so it offers to turn them on, and the other way round below.
        EXPECT_EQ(panel.txtAd->GetText(), "打开广告");
        panel.AdState();
        EXPECT_FALSE(sdk->TestMode);
        EXPECT_EQ(panel.txtAd->GetText(), "关闭广告");
        panel.Close();
        EXPECT_FALSE(panel.IsShown());
    }
}

}  // namespace
