/*
 * Drives the advert layer frame by frame on a hand-moved clock and checks what it reports to its
 * callers. Ads() puts settings into the runtime's OrvSdk module, Wait() moves the wall clock and
 * the frames together, and Record() supplies a callback that appends to `results`, which the tests
 * compare as a whole list, so a missing or doubled report shows up. Loads depend on the wall clock
 * alone, while overlays and rectangles also need frames. The last test reads back the statistics
 * file.
 */
#include "sdk/OrvSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "sdk/OrvAdOverlay.h"
#include "sdk/OrvAdRectangle.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A missing file gives an empty list, since the first getline fails. A line that is not valid
// JSON, a blank one included, makes parse throw and so fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A runtime on a manual wall clock, with the ad layer's settings given by the test.
class OrvSdkTest : public ::testing::Test {
protected:
    // Settings go to the one module of this runtime, so a later call changes the same object that
    // earlier references point to. The defaults fill at once; the 5 s and 3 s countdowns are what
    // the waits in the tests are measured against.
    OrvSdk& Ads(double fill = 1.0, double delay = 0.0) {
        OrvSettings settings;
        settings.defaults = {fill, delay};
        settings.rewardedSeconds = 5;
        settings.interstitialSeconds = 3;
        OrvSdk& ads = rt.Module<OrvSdk>();
        ads.SetSettings(settings);
        return ads;
    }
    // Advances the wall clock and steps frames until `seconds` have passed.
    void Wait(double seconds) {
        // Time passes in whole frames: Wait(0.5) runs 30 of them. The small tolerance keeps
        // rounding in the sum from adding one more.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            clock->Advance(kFrame);
            rt.Step(kFrame);
        }
    }

    // Declared before `rt`, whose initialiser takes this clock; members are built in the order
    // they are declared.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    std::vector<ADResult> results;
    OrvAdOverlay::ResultCallback Record() {
        return [this](ADResult r) { results.push_back(r); };
    }
};

TEST_F(OrvSdkTest, APlacementIsReadyOnceItsLoadDelayHasPassedAndItFilled) {
    OrvSdk& ads = Ads(1.0, 2.0);
    EXPECT_FALSE(ads.IsReady("a"));
    // No frame is stepped here: readiness follows the wall clock, short of the 2 s delay at 1.9
    // and past it after the next 0.1.
    clock->Advance(1.9);
    EXPECT_FALSE(ads.IsReady("a"));
    clock->Advance(0.1);
    EXPECT_TRUE(ads.IsReady("a"));
    EXPECT_TRUE(ads.IsReady("b")) << "every placement loads from the start";

    OrvSdk& none = Ads(0.0, 0.0);
    clock->Advance(60);
    EXPECT_FALSE(none.IsReady("c")) << "a fill rate of 0 never fills";
}

TEST_F(OrvSdkTest, TheSameSeedAndClockGiveTheSameFills) {
    // Builds its own clock and runtime, so nothing but the seed differs between two runs.
    auto fills = [](std::uint32_t seed) {
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
        OrvSettings settings;
        settings.defaults = {0.5, 1.0};
        settings.seed = seed;
        OrvSdk& ads = rt.Module<OrvSdk>();
        ads.SetSettings(settings);
        std::string seen;
        clock->Advance(1.0);
        // At a fill rate of 0.5 this adds 40 characters, one per placement; the second round makes
        // it 80.
        for (int i = 0; i < 40; ++i) seen += ads.IsReady("p" + std::to_string(i)) ? '1' : '0';
        // An unfilled load starts again and draws again when its delay is over.
        clock->Advance(1.0);
        for (int i = 0; i < 40; ++i) seen += ads.IsReady("p" + std::to_string(i)) ? '1' : '0';
        return seen;
    };
    EXPECT_EQ(fills(7), fills(7));
    EXPECT_NE(fills(7), fills(8));
    // Equal strings alone would also come from a layer that ignored the fill rate, so both
    // outcomes must occur.
    EXPECT_NE(fills(7).find('1'), std::string::npos);
    EXPECT_NE(fills(7).find('0'), std::string::npos);
}

TEST_F(OrvSdkTest, ARewardedAdvertPaysOnlyAfterItsCountdownAndReportsOnce) {
    OrvSdk& ads = Ads();
    ads.Show("r", OrvAdOverlay::Kind::Rewarded, Record());
    OrvAdOverlay* overlay = ads.Showing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(ads.IsReady("r")) << "the advert on screen is used up";
    Wait(2);
    overlay->Skip();  // no skip before the countdown ends
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(overlay->SkipButton()->ActiveSelf());
    overlay->Close();
    // The overlay object outlasts its first close because it fades before it goes, so this second
    // call is valid and must not report again.
    overlay->Close();
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::Closed});
    EXPECT_EQ(ads.Showing(), nullptr);

    results.clear();
    Wait(0.5);
    ads.Show("r", OrvAdOverlay::Kind::Rewarded, Record());
    overlay = ads.Showing();
    ASSERT_NE(overlay, nullptr);
    // Just past the 5 s countdown, so the skip button is now active.
    Wait(5.1);
    EXPECT_TRUE(overlay->SkipButton()->ActiveSelf());
    // Clicks the real button instead of calling Skip(), which covers the wiring between them as
    // well.
    overlay->SkipButton()->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::Success});
    Wait(1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(rt.FindObjectsOfType<OrvAdOverlay>(true).empty()) << "the overlay goes once it has faded";
}

TEST_F(OrvSdkTest, AnInterstitialClosesItselfWhenItsTimeIsUp) {
    OrvSdk& ads = Ads();
    ads.Show("i", OrvAdOverlay::Kind::Interstitial, Record());
    ASSERT_NE(ads.Showing(), nullptr);
    // Stops 0.1 s short of the 3 s set in Ads(); the next wait passes it to 3.1 s, and the advert
    // ends without a click.
    Wait(2.9);
    EXPECT_TRUE(results.empty());
    Wait(0.2);
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::Success});
    EXPECT_EQ(ads.Showing(), nullptr);
}

TEST_F(OrvSdkTest, NothingLoadedAFailureOrABusyScreenReportAtOnceWithoutAnOverlay) {
    OrvSdk& ads = Ads(1.0, 10.0);
    // The clock has not moved, so the 10 s load is still under way, and the answer must arrive
    // within the call, as no frame is stepped.
    ads.Show("n", OrvAdOverlay::Kind::Rewarded, Record());
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::NotReady});
    EXPECT_EQ(ads.Showing(), nullptr);

    results.clear();
    OrvSettings failing;
    failing.failRate = 1.0;
    ads.SetSettings(failing);
    ads.Show("f", OrvAdOverlay::Kind::Rewarded, Record());
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::Failed});
    EXPECT_EQ(ads.Showing(), nullptr);

    results.clear();
    // Takes the fail rate of 1.0 out again; otherwise "a" would fail and leave the screen free for
    // "b".
    Ads();
    // A show without a callback is accepted, so the single result below can only be that of "b".
    ads.Show("a", OrvAdOverlay::Kind::Rewarded, nullptr);
    ads.Show("b", OrvAdOverlay::Kind::Rewarded, Record());
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::NotReady}) << "one advert on screen at a time";
    EXPECT_EQ(ads.Showing()->Place(), "a");
}

TEST_F(OrvSdkTest, RectanglesAppearOnceLoadedAndGoWhenClosed) {
    OrvSdk& ads = Ads(1.0, 1.0);
    // Both requests come before the 1 s load is over and are not repeated: the layer has to
    // remember them and put the rectangles up itself.
    ads.ShowBanner();
    ads.OpenInRect("mini_video", {10, 20, 300, 200});
    rt.Step(kFrame);
    EXPECT_EQ(ads.Rectangle("banner"), nullptr);
    Wait(1.1);
    ASSERT_NE(ads.Rectangle("banner"), nullptr);
    ASSERT_NE(ads.Rectangle("mini_video"), nullptr);
    ads.HideBanner();
    ads.CloseRect("mini_video");
    rt.Step(kFrame);
    EXPECT_EQ(ads.Rectangle("banner"), nullptr);
    EXPECT_TRUE(rt.FindObjectsOfType<OrvAdRectangle>(true).empty());

    // A rectangle closed under a full-screen advert leaves that advert the one on screen.
    ads.OpenInRect("load_msg", {10, 20, 300, 200});
    Wait(1.1);
    ads.Show("i", OrvAdOverlay::Kind::Interstitial, Record());
    ads.CloseRect("load_msg");
    ASSERT_NE(ads.Showing(), nullptr);
    ads.Show("r", OrvAdOverlay::Kind::Rewarded, Record());
    // One entry only: the interstitial is still running and has not reported.
    EXPECT_EQ(results, std::vector<ADResult>{ADResult::NotReady});
}

TEST_F(OrvSdkTest, StatisticsAreOneTimedJsonObjectALine) {
    OrvSdk& ads = Ads();
    // Lines left from an earlier run would upset the count of four.
    std::filesystem::remove(ads.StatisticsFile());
    // Seconds since the Unix epoch; the quarter second is exact in binary and must come out as
    // .250.
    ads.SetTimeSource([] { return 1800000000.25; });
    ads.LevelStart("L_3");
    // An empty string is written as "", whereas std::nullopt below leaves the key out altogether.
    ads.LevelFinish("L_3", "");
    ads.CustomEvent("app_loading_show", std::nullopt);
    ads.CustomEvent("ad_video_ready", "skin_mfzs");
    const auto lines = ReadLines(ads.StatisticsFile());
    ASSERT_EQ(lines.size(), 4u);
    // Compares the whole object, so a surplus field fails too, while the order of the keys does
    // not matter.
    EXPECT_EQ(lines[0], nlohmann::json::parse(
                            R"({"time":"2027-01-15T08:00:00.250Z","event":"level_start","level":"L_3"})"));
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(lines[1]["extra"], "");
    EXPECT_FALSE(lines[2].contains("label"));
    EXPECT_EQ(lines[3]["label"], "skin_mfzs");
}

}  // namespace
