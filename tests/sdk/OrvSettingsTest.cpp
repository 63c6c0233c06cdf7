/*
 * Checks where the advert settings come from: the shipped JSON file, the fallback when that file
 * is missing or wrong, and the command-line override laid over them. Load() reports problems
 * through the log, so a LogCapture has to exist before it is called. Parse() reports them through
 * its error string instead. For(place) is the common way to read a result, giving a placement's
 * own values or the defaults.
 */
#include "sdk/OrvSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

TEST(OrvSettingsTest, TheShippedSettingsLoadCleanly) {
    Engine::Runtime rt;
    Engine::LogCapture log;
    const OrvSettings settings = OrvSettings::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_LT(settings.defaults.fillRate, 1.0) << "so that \"not ready\" happens on purpose";
    EXPECT_GT(settings.defaults.loadDelaySeconds, 0.0);
    // The placement sets a longer delay but shares the default fill rate, so an entry may give
    // just one of the two.
    EXPECT_GT(settings.For("mini_video").loadDelaySeconds, settings.defaults.loadDelaySeconds);
    EXPECT_EQ(settings.For("mini_video").fillRate, settings.defaults.fillRate);
    EXPECT_FALSE(settings.privacyUrl.empty());
}

// A damaged file is named in an error, with what is wrong, and every advert is ready instead.
TEST(OrvSettingsTest, ADamagedFileIsNamedAndEveryAdvertIsReadyInstead) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* error;
    };
    const Case cases[] = {
        {"missing", nullptr, "content/sdk/orv_settings.json not found"},
        {"not JSON", R"({"fillRate": )", "content/sdk/orv_settings.json is not valid JSON"},
        {"not an object", R"([1, 2])", "content/sdk/orv_settings.json"},
        {"fill out of range", R"({"fillRate": 1.5})", "fillRate"},
        {"negative delay", R"({"loadDelaySeconds": -1})", "loadDelaySeconds"},
        {"text for a number", R"({"failRate": "often"})", "failRate"},
        {"placement out of range", R"({"placements": {"banner": {"fillRate": 2}}})", "fillRate"},
        {"misspelt key", R"({"fillrate": 0.5})", "unknown setting \"fillrate\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime rt;
        Engine::Testing::ContentFolder content;
        // Points the loader at this case's own folder; it has to come before Load(), or the
        // shipped file would be read.
        Engine::Assets::SetContentRoot(content.Root());
        // With no file written the folder stays empty, which is the "missing" case.
        if (c.file) content.Write("sdk/orv_settings.json", c.file);
        Engine::LogCapture log;
        const OrvSettings settings = OrvSettings::Load();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "content/sdk/orv_settings.json"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "every advert is ready at once instead"));
        EXPECT_EQ(settings.For("anything").fillRate, 1.0);
        EXPECT_EQ(settings.For("anything").loadDelaySeconds, 0.0);
        EXPECT_EQ(settings.failRate, 0.0);
    }
}

TEST(OrvSettingsTest, TheCommandLineOverrideReplacesFillAndDelayEverywhere) {
    struct Case {
        const char* text;
        bool ok;
        double fill;
        double delay;
    };
    // The settings start from fill 0.8 and delay 1.5, so a part the text leaves out keeps that
    // value: "delay=0" gives 0.8 and 0. "none" only sets the fill to 0, and a trailing comma is
    // accepted.
    const Case cases[] = {
        {"fill=0.5,delay=2", true, 0.5, 2.0},
        {"delay=0", true, 0.8, 0.0},
        {"fill=1", true, 1.0, 1.5},
        {"none", true, 0.0, 1.5},
        {"", false, 0, 0},
        {"fill=2", false, 0, 0},
        {"fill=abc", false, 0, 0},
        {"delay=-1", false, 0, 0},
        {"speed=3", false, 0, 0},
        {"fill=0.5,", true, 0.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto parsed = OrvOverride::Parse(c.text, error);
        // Has to be an ASSERT, because `parsed` is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("--ads"), std::string::npos);
            continue;
        }
        OrvSettings settings;
        settings.defaults = {0.8, 1.5};
        // "mini_video" has an entry of its own and "banner" falls back to the defaults, so the
        // loop below proves that both places are overridden.
        settings.placements["mini_video"] = {0.8, 1.5};
        parsed->ApplyTo(settings);
        for (const char* place : {"banner", "mini_video"}) {
            EXPECT_DOUBLE_EQ(settings.For(place).fillRate, c.fill) << place;
            EXPECT_DOUBLE_EQ(settings.For(place).loadDelaySeconds, c.delay) << place;
        }
    }
}

}  // namespace
