/*
 * Checks how AndroidManager turns one build settings string into a package mode and feedback
 * texts. A bridge supplies the string; its entries are separated by '|', and each splits at '_'
 * into a key and a value. A mode counts only when its value holds the access word, which is taken
 * out before parsing. The first three tests inject a fixed string, and the last uses the default
 * manager, which reads an environment variable before the desktop setting.
 */
#include "platform/AndroidManager.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "platform/AndroidSettings.h"
#include "platform/DesktopBuildSettingsBridge.h"
#include "support/ScopedEnv.h"

namespace {

// A test word of its own, so the build's word appears nowhere in the tests.
constexpr const char* kWord = "testwords";

// Answers with a fixed text and, when given a counter, adds one to it on each request. The counter
// is not owned and must outlive the manager that holds the bridge.
class FixedBridge final : public BuildSettingsBridge {
public:
    explicit FixedBridge(std::optional<std::string> text, int* calls = nullptr)
        : m_text(std::move(text)), m_calls(calls) {}
    std::optional<std::string> CustomSettings() override {
        if (m_calls) ++*m_calls;
        return m_text;
    }

private:
    std::optional<std::string> m_text;
    int* m_calls;
};

AndroidManager With(std::optional<std::string> text, int* calls = nullptr) {
    return AndroidManager(std::make_unique<FixedBridge>(std::move(text), calls), kWord);
}

// Puts the access word between two pieces: W("PackageMode_", "common") gives
// "PackageMode_testwordscommon".
std::string W(const char* before, const char* after = "") {
    return std::string(before) + kWord + after;
}

TEST(AndroidManagerTest, TheSettingsStringTable) {
    struct Case {
        const char* name;
        std::string text;
        PackageMode mode;
        const char* channel;
        const char* feedback;
        int warnings;
    };
    // Every occurrence of the word is removed before the mode is parsed, so
    // "chetestwordsattestwords" reads as "cheat". In the missing-pieces case three entries lack a
    // key or a value, so each adds one warning, and only Feedbackvivo_ok is read.
    const Case cases[] = {
        {"well formed", W("PackageMode_", "common") + "|Feedbackoppo_mail us", PackageMode::common, "oppo",
         "mail us", 0},
        {"no access word", "PackageMode_common|Feedbackoppo_mail us", PackageMode::none, "oppo", "mail us",
         0},
        {"the word anywhere, any number of times", W("PackageMode_che", "at") + kWord, PackageMode::cheat,
         "vivo", "", 0},
        {"a number, any case", W("PackageMode_2") + "|Feedbackvivo_QQ 123", PackageMode::sucai, "vivo",
         "QQ 123", 0},
        {"a name in capitals", W("PackageMode_", "COMMON"), PackageMode::common, "oppo", "", 0},
        {"a mode that does not parse", W("PackageMode_", "gold"), PackageMode::none, "oppo", "", 0},
        {"missing pieces are skipped", W("PackageMode", "common") + "|Feedbackoppo|_x|Feedbackvivo_ok",
         PackageMode::none, "vivo", "ok", 3},
        {"extra underscores keep two pieces", W("PackageMode_", "sucai_extra_bits") + "|Feedbackoppo_a_b",
         PackageMode::sucai, "oppo", "a", 0},
        {"the first of a key wins", W("PackageMode_", "cheat") + "|" + W("PackageMode_", "common"),
         PackageMode::cheat, "oppo", "", 0},
        {"empty entries are nothing", "||" + W("PackageMode_", "common") + "|", PackageMode::common, "oppo",
         "", 0},
        {"empty", "", PackageMode::none, "oppo", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        AndroidManager android = With(c.text);
        EXPECT_EQ(android.PcgMode(), c.mode);
        EXPECT_EQ(android.GetFeedBackInfo(c.channel), c.feedback);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnings);
        // The access word must stay out of the log, even when the entry that holds it is
        // malformed.
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.text.find(kWord), std::string::npos) << entry.text;
    }
}

TEST(AndroidManagerTest, TheStringIsAskedForOnceAndMissingKeysReadEmpty) {
    int calls = 0;
    AndroidManager android = With(std::nullopt, &calls);
    EXPECT_EQ(android.PcgMode(), PackageMode::none);
    EXPECT_EQ(android.FindValue("Feedbackoppo"), "");
    EXPECT_TRUE(android.Settings().empty());
    // The three reads above share one request, although the bridge answered nullopt.
    // GetAllSettings() asks again and brings the count to 2.
    EXPECT_EQ(calls, 1);
    android.GetAllSettings();
    EXPECT_EQ(calls, 2);
}

TEST(AndroidManagerTest, WithoutAnAccessWordNoBuildIsATestBuild) {
    // The text still holds a word and a valid mode name, but an empty access word unlocks nothing.
    AndroidManager android(std::make_unique<FixedBridge>(W("PackageMode_", "common")), "");
    EXPECT_EQ(android.PcgMode(), PackageMode::none);
}

TEST(AndroidManagerTest, TheDesktopReadsTheEnvironmentOverTheSetting) {
    Engine::Runtime rt;
    const std::string word = AndroidSettings::PackageModeWord();
    ASSERT_TRUE(AndroidSettings::IsValidPackageModeWord(word));
    {
        // The braces end this override before the same variable is overridden again below.
        TestSupport::ScopedEnv env(AndroidSettings::kCustomSettingsVariable,
                                   ("PackageMode_" + word + "sucai").c_str());
        EXPECT_EQ(AndroidManager().PcgMode(), PackageMode::sucai);
    }
    TestSupport::ScopedEnv env(AndroidSettings::kCustomSettingsVariable, nullptr);
    // The shipped setting makes no test build.
    EXPECT_EQ(DesktopBuildSettingsBridge().CustomSettings().value_or(""), "");
    EXPECT_EQ(AndroidManager().PcgMode(), PackageMode::none);
}

}  // namespace
