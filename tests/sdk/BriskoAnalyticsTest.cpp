/*
 * Checks the analytics log and the SDK calls that feed it, by reading the written file back line
 * by line. The constructor removes the file left by an earlier test and installs a fake time
 * source, so each test starts with an empty log and known times. The last test covers adverts when
 * nothing has been connected to serve them: the callbacks must still come.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "sdk/Brisko.h"
#include "sdk/BriskoRatePopup.h"
#include "sdk/BriskoSdk.h"

namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // parse throws on a malformed line, so a record broken across two lines fails the test here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class BriskoAnalyticsTest : public ::testing::Test {
protected:
    BriskoAnalyticsTest() {
        std::filesystem::remove(BriskoSdk::Current().AnalyticsFile());
        double now = 1800000000.0;
        // The lambda keeps its own copy of now and adds half a second before returning, so the
        // first event is stamped .500 and the second a full second after the start.
        BriskoSdk::Current().SetTimeSource([now]() mutable { return now += 0.5; });
    }
    Engine::Runtime rt;
};

TEST_F(BriskoAnalyticsTest, EveryEventIsOneTimedJsonObjectALineInOrder) {
    Brisko::trackLevelStarted(4);
    Brisko::trackLevelCompleted(4, 0);
    Brisko::trackEvent("bonus_level_start", 4);
    Brisko::trackEvent("simple_dimple_level_4_level", std::string("True"));
    // The quotes and the line break have to be escaped to keep the record on one line, and \xff is
    // not valid UTF-8, which a strict JSON writer refuses.
    Brisko::trackEvent("odd \"name\"\n", std::string("\xff"));  // still one readable line
    const auto lines = ReadLines(BriskoSdk::Current().AnalyticsFile());
    ASSERT_EQ(lines.size(), 5u);
    // A parsed object dumps its keys in alphabetical order, so this compares the content and not
    // the order in the file. The raw text is read below for that.
    EXPECT_EQ(lines[0].dump(), R"({"event":"level_started","level":4,"time":"2027-01-15T08:00:00.500Z"})");
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time":"2027-01-15T08:00:01.000Z","event":"level_completed",
                                                  "level":4,"score":0})"));
    EXPECT_EQ(lines[2]["value"], 4);
    EXPECT_EQ(lines[3]["value"], "True");
    EXPECT_EQ(lines[4]["event"], "odd \"name\"\n");
    // The time comes first, where a person reading the file looks for it.
    std::ifstream in(BriskoSdk::Current().AnalyticsFile());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind(R"({"time":)", 0), 0u) << first;
}

TEST_F(BriskoAnalyticsTest, TheRatePopupAndConsentAreRecorded) {
    Brisko::showCustomRateAppPopup();
    Brisko::showCustomRateAppPopup();  // one pop-up at a time
    EXPECT_EQ(rt.FindObjectsOfType<BriskoRatePopup>().size(), 1u);
    rt.FindObjectOfType<BriskoRatePopup>()->Later();
    EXPECT_FALSE(BriskoSdk::Current().IsGdprConsentRevoked());
    Brisko::revokeGdprConsent();
    EXPECT_TRUE(BriskoSdk::Current().IsGdprConsentRevoked());
    std::vector<std::string> events;
    for (const auto& line : ReadLines(BriskoSdk::Current().AnalyticsFile())) events.push_back(line["event"]);
    // The second request for the pop-up leaves no event, so "shown" appears once.
    EXPECT_EQ(events,
              (std::vector<std::string>{"rate_app_popup_shown", "rate_app_later", "gdpr_consent_revoked"}));
}

TEST_F(BriskoAnalyticsTest, AdvertsWithoutTheGamesGlueAreNeverAvailable) {
    EXPECT_FALSE(Brisko::isRewardedAvailable("skin_mfzs"));
    int calls = 0;
    // Starts as true so that the false passed to the callback can be told from a callback that
    // never ran.
    bool watched = true;
    Brisko::showRewarded("skin_mfzs", [&](bool w) { ++calls, watched = w; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(watched);
    EXPECT_TRUE(Brisko::isInterstitialAvailable("level_win"));
    int closed = 0;
    // With no advert to show, the close callback has already run when the call returns, so a
    // caller waiting for it can go on.
    EXPECT_TRUE(Brisko::showInterstitial("level_win", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
}

}  // namespace
