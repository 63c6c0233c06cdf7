/*
 * Checks where the publisher keys come from and what is logged when they cannot be used. The
 * lookup asks the environment first and the settings file second, and an unusable value gives an
 * empty string and a warning. Each case builds its own runtime and content folder, sets or clears
 * the environment variable, and starts capturing the log last, just before the lookup. The log is
 * then searched for the rejected values, which must not appear in it.
 */
#include "sdk/BriskoSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "sdk/BriskoConfig.h"
#include "support/ScopedEnv.h"

namespace {

// Has the accepted form: 32 characters, capital letters and digits. The same letters in lower case
// are refused below.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

TEST(BriskoSettingsTest, TheShippedSettingsGiveTheKeyANewConfigStartsWith) {
    Engine::Runtime rt;
    // nullptr unsets the variable, so a key set on the developer's machine cannot answer in place
    // of the shipped file.
    TestSupport::ScopedEnv env(BriskoSettings::kAttributionKeyVariable, nullptr);
    Engine::LogCapture log;
    const std::string key = BriskoSettings::AttributionKey();
    EXPECT_TRUE(BriskoSettings::IsValidAttributionKey(key));
    // A default-made config fills its token from the same lookup, with no call by the test.
    EXPECT_EQ(BriskoConfig{}.attributionToken, key);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

// The key comes from the environment first, then the settings file; anything unusable gives no
// key and a warning that says where it looked, without ever quoting what it found.
TEST(BriskoSettingsTest, UnusableSettingsGiveNoKeyAndAWarningThatNeverQuotesTheValue) {
    struct Case {
        const char* name;
        const char* environment;  // nullptr: unset
        const char* file;         // nullptr: no settings file
        std::string expected;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {"environment wins", kKey, R"({"attributionKey": "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"})", kKey,
         nullptr},
        {"file", nullptr, R"({"attributionKey": "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"})",
         "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", nullptr},
        {"bad environment", "short-secret", nullptr, "", "POPFOLD_BRISKO_ATTRIBUTION_KEY is not"},
        {"no file", nullptr, nullptr, "", "Publisher settings content/sdk/brisko_settings.json not found"},
        {"not JSON", nullptr, R"({"attributionKey": )", "",
         "Publisher settings content/sdk/brisko_settings.json cannot be read"},
        {"lower case", nullptr, R"({"attributionKey": "abcdefghijklmnopqrstuvwxyz012345"})", "",
         "content/sdk/brisko_settings.json: attributionKey is not"},
        {"a number", nullptr, R"({"attributionKey": 123456789})", "",
         "content/sdk/brisko_settings.json: attributionKey is not"},
        {"missing field", nullptr, R"({"other": 1})", "",
         "content/sdk/brisko_settings.json: attributionKey is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime rt;  // a fresh document cache
        Engine::Testing::ContentFolder content;
        // The root is switched before the lookup, so the shipped settings file cannot answer for a
        // case that has none.
        Engine::Assets::SetContentRoot(content.Root());
        if (c.file) content.Write("sdk/brisko_settings.json", c.file);
        TestSupport::ScopedEnv env(BriskoSettings::kAttributionKeyVariable, c.environment);
        // Starts after the setup, so the counts and searches below cover the lookup alone.
        Engine::LogCapture log;

        EXPECT_EQ(BriskoSettings::AttributionKey(), c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
        }
        // All three rejected values are searched for in every case, not only in the case that
        // supplies them.
        for (const char* secret : {"short-secret", "abcdefghijklmnopqrstuvwxyz012345", "123456789"}) {
            EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, secret)) << secret;
        }
    }
}

// A settings file that is not even JSON must not quote the key in the parse error either.
TEST(BriskoSettingsTest, ASyntaxErrorInTheSettingsQuotesNoPartOfTheKey) {
    const std::string secret = "QWERTYUIOPASDFGHJKLZXCVBNM123456";
    // Each text breaks the parser at a different point: inside the open string, after a complete
    // value, at the escape \q in the middle of the key, and at a bare word. Parsers tend to quote
    // what they read last, so each could leak a different piece.
    const std::string files[] = {
        "{\n    \"attributionKey\": \"" + secret + "\n}\n",  // unterminated string
        "{\"attributionKey\": \"" + secret + "\" " + secret + "}",
        "{\"attributionKey\": \"" + secret.substr(0, 16) + "\\q" + secret.substr(16) + "\"}",
        "{\"attributionKey\": " + secret + "}",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Engine::Runtime rt;
        Engine::Testing::ContentFolder content;
        Engine::Assets::SetContentRoot(content.Root());
        content.Write("sdk/brisko_settings.json", file);
        TestSupport::ScopedEnv env(BriskoSettings::kAttributionKeyVariable, nullptr);
        Engine::LogCapture log;

        EXPECT_EQ(BriskoSettings::AttributionKey(), "");
        // The message gives the file and the position, which is enough to find the mistake without
        // showing the text there.
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, "content/sdk/brisko_settings.json: invalid JSON: line"));
        for (const Engine::LogEntry& entry : log.Entries()) {
            // Slides a window of four characters over the key, so even a fragment is caught: 32
            // characters give 29 windows, each searched for in every entry, whatever its level.
            for (std::size_t at = 0; at + 4 <= secret.size(); ++at) {
                EXPECT_EQ(entry.text.find(secret.substr(at, 4)), std::string::npos) << entry.text;
            }
        }
    }
}

// The app keys and secrets are settings too: the shipped file starts the SDK with the Android key,
// the environment replaces a value, and an unusable one is named by its field, never quoted.
TEST(BriskoSettingsTest, AppKeysAndSecretsComeFromSettingsAndAreNeverQuoted) {
    using Platform = BriskoSettings::Platform;
    {
        // The block ends this runtime and its capture before the cases below build their own.
        Engine::Runtime rt;
        Engine::LogCapture log;
        // Both platforms are checked, so a missing iOS value shows up here as well.
        for (Platform p : {Platform::Android, Platform::Ios}) {
            EXPECT_TRUE(BriskoSettings::IsValidAppKey(BriskoSettings::AppKey(p)));
            EXPECT_TRUE(BriskoSettings::IsValidAppSecret(BriskoSettings::AppSecret(p)));
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    }
    struct Case {
        const char* name;
        const char* environment;  // POPFOLD_BRISKO_ANDROIDAPPSECRET, nullptr: unset
        const char* file;
        std::string expected;
        const char* warning;
    };
    // Declared before the table, which keeps a pointer into this string and so needs it to outlive
    // the loop. Unlike the attribution key, an app secret may contain lower-case letters.
    const std::string secret = "Abcdefghijklmnopqrstuvwxyz012345";
    // The bare number has 32 digits, so its length would pass; it is refused for not being a
    // string.
    const Case cases[] = {
        {"environment wins", secret.c_str(), R"({"androidAppSecret": "Zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})",
         secret, nullptr},
        {"bad environment", "short-secret", nullptr, "", "POPFOLD_BRISKO_ANDROIDAPPSECRET is not"},
        {"too short", nullptr, R"({"androidAppSecret": "tooshort"})", "",
         "content/sdk/brisko_settings.json: androidAppSecret is not"},
        {"not text", nullptr, R"({"androidAppSecret": 12345678901234567890123456789012})", "",
         "content/sdk/brisko_settings.json: androidAppSecret is not"},
        {"no file", nullptr, nullptr, "",
         "Publisher settings content/sdk/brisko_settings.json cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime rt;
        Engine::Testing::ContentFolder content;
        Engine::Assets::SetContentRoot(content.Root());
        if (c.file) content.Write("sdk/brisko_settings.json", c.file);
        // Set for the length of one round, so a value from one case does not reach the next.
        TestSupport::ScopedEnv env("POPFOLD_BRISKO_ANDROIDAPPSECRET", c.environment);
        Engine::LogCapture log;
        EXPECT_EQ(BriskoSettings::AppSecret(Platform::Android), c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
        }
        // Pieces are enough here: the first ten digits would give away the long number even if it
        // were cut short or written in another form.
        for (const char* quoted : {"short-secret", "tooshort", "1234567890"}) {
            EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, quoted)) << quoted;
        }
    }
}

}  // namespace
