/*
 * Checks the command-line parser: each test hands AppOptions::Parse an argument list and looks at
 * the optional it returns. Accepted lists must yield the typed values, refused ones no options at
 * all. The reason for a refusal comes back through the error string, and where its wording is
 * checked it must name the flag at fault, so blaming the wrong one fails too. The tests share no
 * state and start no engine runtime, so they can run in any order.
 */
#include "AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerData.h"

namespace {

TEST(AppOptionsTest, LevelTakesOnlyLevelsThePlayerDataCanCount) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both ends are tried from either side: 1 and 999999 pass, 0 and 1000000 do not. 2147483647
    // still fits an int and so has to fall to the range check, while the longest number overflows
    // 64 bits and must be refused rather than wrap or throw.
    const Case cases[] = {
        {"1", true},
        {"999999", true},
        {"0", false},
        {"-3", false},
        {"1000000", false},
        {"2147483647", false},
        {"99999999999999999999", false},
        {"7x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto options = AppOptions::Parse({"--level", c.text}, error);
        EXPECT_EQ(options.has_value(), c.accepted);
        if (c.accepted) {
            // Reached only for accepted texts, because std::stoi throws on the empty and the
            // overlong one.
            EXPECT_EQ(*options->level, std::stoi(c.text));
        } else {
            EXPECT_NE(error.find("--level"), std::string::npos) << error;
            // The limit is taken from PlayerData, so the message and the constant cannot drift
            // apart.
            EXPECT_NE(error.find(std::to_string(PlayerData::kMaxLevel)), std::string::npos) << error;
        }
    }
}

TEST(AppOptionsTest, SkinAndTableTakeANameEach) {
    std::string error;
    auto options = AppOptions::Parse({"--skin", "Galaxy", "--table", "Marble"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->skin, "Galaxy");
    EXPECT_EQ(options->table, "Marble");
    for (const char* flag : {"--skin", "--table"}) {
        // The flag is tried as the last word and then before another flag: in "--skin --level 7"
        // the word "--level" must not be taken for the skin's name.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{flag}, std::vector<std::string>{flag, "--level", "7"}}) {
            SCOPED_TRACE(args.size());
            EXPECT_FALSE(AppOptions::Parse(args, error).has_value());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: 0 if the message begins with the flag, npos if not.
            EXPECT_EQ(error.rfind(flag, 0), 0u) << error;
        }
    }
}

TEST(AppOptionsTest, MemoryEveryTakesALevelCountAndAHeadlessAutoplay) {
    std::string error;
    // Accepted without --autoplay, since --levels already has levels played; the same line without
    // it is among the refused ones below.
    auto options = AppOptions::Parse({"--headless", "--levels", "100", "--memory-every", "10"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->memoryEvery, 10);
    const std::vector<std::string> bad[] = {
        {"--headless", "--autoplay", "--memory-every"},
        {"--headless", "--autoplay", "--memory-every", "0"},
        {"--headless", "--autoplay", "--memory-every", "ten"},
        {"--headless", "--memory-every", "10"},  // nothing plays levels
        {"--autoplay", "--memory-every", "10"},  // only the headless loop samples
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.back());
        EXPECT_FALSE(AppOptions::Parse(args, error).has_value());
        EXPECT_EQ(error.rfind("--memory-every", 0), 0u) << error;
    }
}

TEST(AppOptionsTest, PaceTakesSecondsFromZeroToTen) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        float seconds;
    };
    // The range includes its ends: 0 and 10 pass, -1 and 11 do not. "nan" is a case of its own, as
    // NaN compares false with both bounds and would slip through a check for "below 0 or above
    // 10".
    const Case cases[] = {
        {{"--pace", "2"}, true, 2.0f},   {{"--pace", "0.5"}, true, 0.5f}, {{"--pace", "0"}, true, 0.0f},
        {{"--pace", "10"}, true, 10.0f}, {{"--pace", "11"}, false, 0},    {{"--pace", "-1"}, false, 0},
        {{"--pace", "nan"}, false, 0},   {{"--pace", "2s"}, false, 0},    {{"--pace", ""}, false, 0},
        {{"--pace"}, false, 0},
    };
    for (const Case& c : cases) {
        // The last case is the flag alone, where args[1] would read past the end.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
        std::string error;
        auto options = AppOptions::Parse(c.args, error);
        ASSERT_EQ(options.has_value(), c.accepted) << error;
        if (c.accepted) {
            // Exact comparison works because 0, 0.5, 2 and 10 all have exact float values.
            EXPECT_EQ(options->pace, c.seconds);
        } else {
            EXPECT_EQ(error.rfind("--pace", 0), 0u) << error;
        }
    }
}

TEST(AppOptionsTest, TheAutoplayersAnswersNeedTheAutoplayerAndAWordTheyKnow) {
    std::string error;
    auto options = AppOptions::Parse({"--levels", "40", "--all-routes", "--answer", "accept"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->allRoutes);
    EXPECT_TRUE(options->answerAccept);
    struct Case {
        std::vector<std::string> args;
        // How the message must begin: with --answer when its word is missing or unknown, with the
        // list of three flags when nothing turns the autoplayer on.
        const char* named;
    };
    for (const Case& c :
         {Case{{"--autoplay", "--answer"}, "--answer"}, Case{{"--autoplay", "--answer", "yes"}, "--answer"},
          Case{{"--all-routes"}, "--settle, --answer and --all-routes"},
          Case{{"--answer", "accept", "--headless"}, "--settle, --answer and --all-routes"}}) {
        SCOPED_TRACE(c.args.back());
        EXPECT_FALSE(AppOptions::Parse(c.args, error).has_value());
        EXPECT_EQ(error.rfind(c.named, 0), 0u) << error;
    }
}

TEST(AppOptionsTest, TheMonkeyPlaysHeadlessInThePlayersPlace) {
    std::string error;
    // The seed is the largest 32-bit unsigned value. One more, 4294967296, must be refused below
    // rather than wrap to 0, and -1 rather than wrap to this one.
    auto options = AppOptions::Parse({"--headless", "--monkey", "100000", "--seed", "4294967295"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->monkey, 100000);
    EXPECT_EQ(options->seed, 4294967295u);
    const std::vector<std::string> bad[] = {
        {"--headless", "--monkey"},
        {"--headless", "--monkey", "0"},
        {"--headless", "--seed", "4294967296"},
        {"--headless", "--seed", "-1"},
        {"--monkey", "100"},
        {"--headless", "--monkey", "100", "--autoplay"},
        {"--headless", "--monkey", "100", "--levels", "3"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.size());
        EXPECT_FALSE(AppOptions::Parse(args, error).has_value());
        EXPECT_TRUE(error.rfind("--monkey", 0) == 0 || error.rfind("--seed", 0) == 0) << error;
    }
}

}  // namespace

TEST(AppOptionsTest, ShotSizeTakesWidthByHeightInPixels) {
    std::string error;
    auto options = AppOptions::Parse({"--shot-size", "540x1200"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->shotWidth, 540);
    EXPECT_EQ(options->shotHeight, 1200);
    // Besides malformed texts, a width of 32 and a height of 4096 are refused, so a well-formed
    // size can still be out of range.
    for (const char* bad : {"540", "540x", "x960", "540x960x2", "-540x960", "32x960", "540x4096", "wide"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AppOptions::Parse({"--shot-size", bad}, error).has_value());
        EXPECT_EQ(error.rfind("--shot-size", 0), 0u) << error;
    }
    EXPECT_FALSE(AppOptions::Parse({"--shot-size"}, error).has_value());
}
