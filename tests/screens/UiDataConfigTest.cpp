/*
 * Checks the UI settings asset in three stages: an object built directly, the asset that ships,
 * and small JSON files written to a test folder. Times are given in seconds in the file and come
 * out of the getters as whole milliseconds. A field left out keeps its default, a crystal value of
 * 0 loads with a warning, and an unusable value makes the whole load return null with an error
 * naming file and field. Item prices are not part of the asset but are read from the Brisko game
 * config.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"

namespace UI {
namespace {

TEST(UiDataConfigTest, NewAssetHasTheEditorDefaults) {
    // Nothing is loaded here, so the getters show the bare field defaults. A crystal value of 0 is
    // one of them, which is why a file that omits the field gets the same warning as one that sets
    // it to 0.
    const UiDataConfig config;
    EXPECT_EQ(config.AfterEndLevelTime(), 1000);
    EXPECT_EQ(config.NoThanksButtonShowDelay(), 1000);
    EXPECT_EQ(config.DelayToShowCrossOnRateUs(), 2000);
    EXPECT_EQ(config.RateStarsIndex(), 2);
    EXPECT_EQ(config.LevelToShowRateUs(), 3);
    EXPECT_EQ(config.CoinValue(), 0);
    // Unlike the delays above, this one is returned as a float without conversion to milliseconds.
    EXPECT_FLOAT_EQ(config.DelayLaunchtStress(), 0.5f);
}

TEST(UiDataConfigTest, MillisecondsTruncateTowardZero) {
    // 1.2345 s is 1234.5 ms and drops to 1234; 0.0009 s is 0.9 ms and drops to 0 instead of
    // rounding up to 1.
    EXPECT_EQ(UiDataConfig::ToMilliseconds(1.2345f), 1234);
    EXPECT_EQ(UiDataConfig::ToMilliseconds(0.0009f), 0);
    EXPECT_EQ(UiDataConfig::ToMilliseconds(0.5f), 500);
}

TEST(UiDataConfigTest, ShippedValuesLoadAndCreditAtLeastOneCrystal) {
    Engine::Runtime rt;
    const UiDataConfig* config = Engine::Assets::Load<UiDataConfig>("Ui Data Config");
    ASSERT_NE(config, nullptr);
    // A value of 0 would still load, with no more than a warning, so this check is what stops such
    // an asset from shipping.
    EXPECT_GE(config->CoinValue(), 1);
    EXPECT_GT(config->AfterEndLevelTime(), 0);
}

TEST(UiDataConfigTest, ItemPricesReadThroughTheRemoteConfigAtEveryCall) {
    Engine::Runtime rt;
    // The config is built before the prices are set below, so a copy taken at construction would
    // still read 0 afterwards.
    const UiDataConfig config;
    EXPECT_EQ(config.FirstItemPrice(), 0);
    Brisko::gameConfig().firstItemPrice = 150;
    Brisko::gameConfig().secondItemPrice = 250;
    EXPECT_EQ(config.FirstItemPrice(), 150);
    EXPECT_EQ(config.SecondItemPrice(), 250);
}

class UiDataConfigFileTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the runtime and the folder both exist when the
    // content root is moved to the folder.
    UiDataConfigFileTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(UiDataConfigFileTest, FieldsLeftOutKeepTheirDefaults) {
    m_content.Write("ui/min.json",
                    R"({"type": "UiDataConfig", "coinValue": 3, "afterEndLevelTime": 1.2345})");
    // Assets are named relative to the content root and without the extension: "ui/min" finds
    // ui/min.json.
    const UiDataConfig* config = Engine::Assets::Load<UiDataConfig>("ui/min");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->CoinValue(), 3);
    EXPECT_EQ(config->AfterEndLevelTime(), 1234);
    EXPECT_EQ(config->NoThanksButtonShowDelay(), 1000);
    EXPECT_EQ(config->LevelToShowRateUs(), 3);
}

TEST_F(UiDataConfigFileTest, ACrystalWorthNothingLoadsWithAWarningNamingTheFile) {
    // Set to 0, or not set at all.
    const std::pair<const char*, const char*> cases[] = {{"zero", R"("coinValue": 0)"},
                                                         {"unset", R"("afterEndLevelTime": 2)"}};
    for (const auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        // Each case writes a file of its own name, because all cases share one runtime and its
        // document cache.
        m_content.Write(std::string("ui/") + name + ".json",
                        std::string(R"({"type": "UiDataConfig", )") + fields + "}");
        // A new capture for each case keeps the warning of an earlier file from satisfying the
        // check for this one.
        Engine::LogCapture cap;
        const UiDataConfig* config = Engine::Assets::Load<UiDataConfig>(std::string("ui/") + name);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->CoinValue(), 0);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning,
                                 std::string("content/ui/") + name + ".json: coinValue is 0"));
    }
}

TEST_F(UiDataConfigFileTest, UnusableValueRejectsTheFileNamingTheField) {
    struct Case {
        const char* name;
        const char* fields;
        const char* message;
    };
    // The last two rows give a usable coinValue so that the other field is the only thing wrong.
    // The upper limit for a delay follows from the conversion: 2147483 s is 2147483000 ms, which
    // fits a 32-bit int, while one second more does not.
    const Case cases[] = {
        {"negative", R"("coinValue": -2)",
         "content/ui/negative.json: coinValue: expected crystals per landed crystal, 0 or more, got -2"},
        {"delay", R"("coinValue": 1, "noThanksButtonShowDelay": -0.5)",
         "content/ui/delay.json: noThanksButtonShowDelay: expected seconds from 0 to 2147483, got -0.5"},
        {"stars", R"("coinValue": 1, "rateStarsIndex": 5)",
         "content/ui/stars.json: rateStarsIndex: expected a star index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_content.Write(std::string("ui/") + c.name + ".json",
                        std::string(R"({"type": "UiDataConfig", )") + c.fields + "}");
        Engine::LogCapture cap;
        // An unusable value yields no object at all, not one with defaults filled in.
        EXPECT_EQ(Engine::Assets::Load<UiDataConfig>(std::string("ui/") + c.name), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
}  // namespace UI
