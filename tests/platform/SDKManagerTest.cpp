/*
 * Checks SDKManager as the gate between the game and the ad layer: who gets paid, what the player
 * is told, and what is written to the statistics file. The fixture builds the platform services
 * and the overlay in a runtime on a manual clock, and Settings() decides whether adverts are
 * available or fail. Tests then make calls through the manager, a button or the overlay, let time
 * pass with Wait(), and read the outcome from callback counters, the toast, OrvSdk or the file.
 * The channel test at the end makes its own runtime, because the build settings have to be in
 * place before it starts.
 */
#include "platform/SDKManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AndroidSettings.h"
#include "platform/BriskoAdsType.h"
#include "platform/CheatPanel.h"
#include "platform/OrvCanvas.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/OrvOverlayBuilder.h"
#include "platform/PlatformInstaller.h"
#include "platform/PopupExitGame.h"
#include "platform/RewardButtonController.h"
#include "sdk/Brisko.h"
#include "sdk/OrvAdOverlay.h"
#include "sdk/OrvSdk.h"
#include "support/ScopedEnv.h"
#include "ui/ButtonController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kPlace = BriskoAdsType::RewardSettleDouble;

// A file that does not exist counts as 0 lines, because the stream fails to open and the first
// getline fails too. The tests rely on this, as the fixture deletes the file at the start.
int LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// The game's services in a runtime on a manual clock, with an ad layer whose every advert is
// ready unless a test says otherwise.
class SDKManagerTest : public ::testing::Test {
protected:
    // The statistics file is removed last, so lines left by an earlier test or written during
    // set-up do not enter the counts.
    SDKManagerTest() {
        PlatformInstaller::InstallBindings(services);
        services.Build();
        OrvOverlayBuilder::Instantiate(rt);
        sdk = services.Resolve<SDKManager>();
        Settings(1.0, 0.0, 0.0);
        std::filesystem::remove(ads.StatisticsFile());
    }
    // Starts from a fresh OrvSettings, so a call also puts the fields not named here, such as the
    // channel, back to their defaults.
    void Settings(double fill, double delay, double failRate) {
        OrvSettings settings;
        settings.defaults = {fill, delay};
        settings.failRate = failRate;
        ads.SetSettings(settings);
    }
    // Advances the clock and the runtime by the same amount, the clock first so that the step sees
    // the new time. Wait(0.1) makes 6 frames; the small slack keeps rounding in the sum from
    // adding one more.
    void Wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock->Advance(kFrame);
            rt.Step(kFrame);
        }
    }
    // The toast's text while it is shown, else empty.
    std::string Toast() {
        OrvCanvas* tips = services.Resolve<OrvCanvasRegistry>()->TipsInstance.Get();
        if (!tips || !tips->IsTipShown() || !tips->txtTips) return {};
        return tips->txtTips->GetText();
    }
    struct Outcome {
        int succ = 0;
        int fail = 0;
    };
    // The callback holds a reference, so the counter has to outlive any advert that may still call
    // it.
    std::function<void()> Count(int& n) {
        return [&n] { ++n; };
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Takes the clock above it, and the two references below are taken from this runtime, so these
    // members have to stay in this order.
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    Engine::ServiceContainer& services = rt.Module<Engine::ServiceContainer>();
    OrvSdk& ads = rt.Module<OrvSdk>();
    SDKManager* sdk = nullptr;
};

TEST_F(SDKManagerTest, TestModeGrantsAtOnceAndAsksTheAdLayerForNothing) {
    Settings(0.0, 0.0, 0.0);  // the ad layer itself has nothing
    sdk->TestMode = true;
    EXPECT_TRUE(sdk->IsAdReady(kPlace));
    EXPECT_TRUE(Brisko::isRewardedAvailable(kPlace));
    Outcome o;
    sdk->ShowVideo(kPlace, Count(o.succ), Count(o.fail));
    EXPECT_EQ(o.succ, 1);
    EXPECT_EQ(o.fail, 0);
    sdk->ShowInterstitial(BriskoAdsType::InterstitialSettle);
    sdk->ShowBanner();
    sdk->OpenNativeAd({0, 0, 100, 100});
    sdk->OpenMiniVideo({0, 0, 100, 100});
    sdk->StartLevelEvents("1");
    sdk->FinishLevelEvents("1");
    sdk->LoadingEvents();
    // Adverts become available only now, after the calls. A request that had slipped through test
    // mode and was waiting would show up during the frames that follow.
    Settings(1.0, 0.0, 0.0);
    Wait(0.1);
    EXPECT_EQ(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Rectangle(BriskoAdsType::Banner), nullptr);
    EXPECT_EQ(ads.Rectangle(BriskoAdsType::NativeAd), nullptr);
    EXPECT_EQ(ads.Rectangle(BriskoAdsType::MiniVideo), nullptr);
    EXPECT_EQ(LineCount(ads.StatisticsFile()), 0);
    EXPECT_EQ(Toast(), "");

    // Read at every call: switched off, the layer is asked again.
    sdk->TestMode = false;
    sdk->StartLevelEvents("2");
    EXPECT_EQ(LineCount(ads.StatisticsFile()), 1);
}

// Whatever the result, exactly one of the two callbacks runs; the player hears of a failure
// or a missing advert, never of an advert they closed themselves.
TEST_F(SDKManagerTest, AnAdvertThatDidNotPayRunsFailAndTellsThePlayerWhy) {
    struct Case {
        const char* name;
        double fill, failRate;
        bool closeEarly;
        const char* toast;
    };
    // With a failure rate of 1 the advert is there but fails; with a fill of 0 there is none to
    // show. The two get different texts, and an advert closed by the player gets no toast.
    const Case cases[] = {
        {"failed", 1.0, 1.0, false, SDKManager::kTipFailed},
        {"not ready", 0.0, 0.0, false, SDKManager::kTipNotReady},
        {"closed early", 1.0, 0.0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings(c.fill, 0.0, c.failRate);
        Wait(2.5);  // any earlier toast is gone
        Outcome o;
        sdk->ShowVideo(kPlace, Count(o.succ), Count(o.fail));
        // The other two cases are over before ShowVideo() returns, so their callback has already
        // run; here the advert is up and has to be closed by hand.
        if (c.closeEarly) {
            ASSERT_NE(ads.Showing(), nullptr);
            Wait(1);
            ads.Showing()->Close();
        } else {
            EXPECT_EQ(ads.Showing(), nullptr);
        }
        EXPECT_EQ(o.succ, 0);
        EXPECT_EQ(o.fail, 1);
        EXPECT_EQ(Toast(), c.toast);
    }
    // A toast stays two seconds after the latest one.
    Settings(0.0, 0.0, 0.0);
    // Both callbacks may be null: the toast still appears.
    sdk->ShowVideo(kPlace, nullptr, nullptr);
    Wait(1.0);
    sdk->ShowVideo(kPlace, nullptr, nullptr);
    // 2.9 s after the first toast but 1.9 s after the second, so the text is still up; the 0.2 s
    // below takes it to 2.1 s.
    Wait(1.9);
    EXPECT_EQ(Toast(), SDKManager::kTipNotReady);
    Wait(0.2);
    EXPECT_EQ(Toast(), "");
}

TEST_F(SDKManagerTest, AnAdvertButtonGrantsOnceForOneWatchedAdvertEvenWhenTappedTwice) {
    Engine::GameObject& object = Engine::RectTransform::Create("Advert").GetGameObject();
    auto& button = object.AddComponent<Quillmont::Core::Ui::ButtonController>();
    auto reward = std::make_shared<RewardButtonController>();
    int granted = 0;
    // One controller fills both parameters, so the object that says whether the button may be
    // pressed is also the one that tracks the advert.
    button.SetButtonLogic([&granted] { ++granted; }, reward, kPlace, reward);
    EXPECT_TRUE(button.ButtonStatus()->IsAllow(kPlace));

    button.Click();
    // The first advert is still up, so this tap must be swallowed: no second advert, no toast and,
    // further down, no second reward.
    button.Click();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_TRUE(reward->IsWatching());
    EXPECT_EQ(Toast(), "") << "the second tap is not an advert that failed to load";
    Wait(5.1);
    EXPECT_EQ(granted, 0) << "nothing before the advert is closed";
    // After 5.1 s the advert may be skipped with its reward. The Close() straight after opening,
    // at the end of this test, pays nothing.
    ads.Showing()->Skip();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(reward->IsWatching());
    Wait(1);
    EXPECT_EQ(granted, 1);

    // Closed early: no reward; the next advert can be asked for again.
    button.Click();
    ASSERT_NE(ads.Showing(), nullptr);
    ads.Showing()->Close();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(reward->IsWatching());
}

TEST_F(SDKManagerTest, TheStartUpEventsGoOutOncePerRun) {
    sdk->LoadingEvents();
    sdk->LoadingEvents();
    sdk->HomeEvents();
    sdk->HomeEvents();
    EXPECT_TRUE(sdk->trackLoading);
    // Four calls, two lines: one for loading and one for home.
    EXPECT_EQ(LineCount(ads.StatisticsFile()), 2);
}

TEST_F(SDKManagerTest, LevelStatisticsNameTheLevelAndChannelsCompareWhole) {
    sdk->StartLevelEvents("12");
    sdk->CustomVideoEvents(kPlace);
    std::ifstream in(ads.StatisticsFile());
    std::string first, second;
    // The lines are read in the order of the calls, level start first, so each event is looked for
    // in its own line.
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find(R"("level":"L_12")"), std::string::npos) << first;
    EXPECT_NE(second.find(R"("id":"ad_video_ready","label":"double_mfzs")"), std::string::npos) << second;

    EXPECT_EQ(sdk->GetChannel(), "local");
    EXPECT_TRUE(sdk->EqualChannel({"oppo", "local"}));
    // "loc" is the beginning of "local", so a comparison by substring or prefix would wrongly
    // accept it.
    EXPECT_FALSE(sdk->EqualChannel({"loc", "oppo"}));
    EXPECT_FALSE(sdk->EqualChannel({}));
}

// The publisher overlay's calls reach the ad layer: the banner, the test panel's switch, the
// store's own exit dialog and the interstitial of the exit pop-up.
TEST_F(SDKManagerTest, ThePublisherOverlayReachesTheAdLayerThroughTheGate) {
    OrvCanvasRegistry& overlay = *services.Resolve<OrvCanvasRegistry>();
    overlay.ShowBanner();
    // The banner needs a frame before it can be found, while HideBanner() below takes effect
    // without one.
    rt.Step(kFrame);
    EXPECT_NE(ads.Rectangle(BriskoAdsType::Banner), nullptr);
    overlay.HideBanner();
    EXPECT_EQ(ads.Rectangle(BriskoAdsType::Banner), nullptr);

    ASSERT_NE(overlay.Cheat.Get(), nullptr);
    overlay.Cheat->AdState();
    EXPECT_TRUE(sdk->TestMode);
    EXPECT_EQ(overlay.Cheat->txtAd->GetText(), "打开广告");
    overlay.Cheat->AdState();
    EXPECT_FALSE(sdk->TestMode);
    EXPECT_EQ(overlay.Cheat->txtAd->GetText(), "关闭广告");

    PopupExitGame& exit = *overlay.ExitGame();
    exit.Show();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->Place(), BriskoAdsType::InterstitialGameOut);
    exit.Hide();
    OrvSettings storeExit;
    storeExit.storeExitDialog = true;
    ads.SetSettings(storeExit);
    // Checked just before the second Show(), so the quit seen afterwards can come from that call
    // alone and not from the first pop-up.
    EXPECT_FALSE(rt.Module<Engine::Application>().QuitRequested());
    exit.Show();
    EXPECT_TRUE(rt.Module<Engine::Application>().QuitRequested()) << "the stand-in store's dialog quits";
}

TEST(SDKManagerChannelTest, TheBuildSettingsNameTheChannelElseTheAdLayerDoes) {
    for (const char* settings : {"Channel_oppo", ""}) {
        SCOPED_TRACE(settings);
        // The variable is set before the runtime and services of this round exist, and a new set
        // is built each time so that no channel carries over.
        TestSupport::ScopedEnv env(AndroidSettings::kCustomSettingsVariable, settings);
        Engine::Runtime rt;
        auto& services = rt.Module<Engine::ServiceContainer>();
        PlatformInstaller::InstallBindings(services);
        services.Build();
        SDKManager& sdk = *services.Resolve<SDKManager>();
        const std::string expected = *settings ? "oppo" : "local";
        EXPECT_EQ(sdk.GetChannel(), expected);
        // The expected channel stands second in the list, so a check of the first entry alone
        // would fail.
        EXPECT_TRUE(sdk.EqualChannel({"vivo", expected}));
    }
}

}  // namespace
