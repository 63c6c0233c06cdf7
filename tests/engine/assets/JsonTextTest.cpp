/*
 * Feeds hostile or broken JSON text to the parser and checks that it fails with a short, located
 * message instead of a crash or an exception. The first tests call JsonText::Parse directly,
 * covering depth, excerpt length, number range and the option that keeps file text out of errors.
 * The later ones check how a reader describes a value and how a bad content file is reported
 * through the asset store and the log.
 */
#include "engine/assets/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

// Nested(2, true) gives [[]], while an unclosed text of the same depth stops after the opening
// brackets.
std::string Nested(int depth, bool closed) {
    std::string text(static_cast<std::size_t>(depth), '[');
    if (closed) text += std::string(static_cast<std::size_t>(depth), ']');
    return text;
}

// DeepObjects(2) gives {"a":{"a":1}}, so depth is tested through objects as well as arrays.
std::string DeepObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

TEST(JsonTextTest, NestingPastTheLimitIsRefusedWithoutRecursing) {
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"at the limit", Nested(JsonText::kMaxDepth, true), true},
        {"one past", Nested(JsonText::kMaxDepth + 1, true), false},
        {"100000 closed", Nested(100000, true), false},
        {"100000 open", Nested(100000, false), false},
        {"objects", DeepObjects(100000), false},
        {"inside an object", R"({"game_settings": {"stressType": )" + Nested(100000, true) + "}}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto json = JsonText::Parse(c.text, {}, error);
        EXPECT_EQ(json.has_value(), c.parses) << error;
        // The one-past text is 65 levels and so 130 characters long; it is checked for refusal
        // alone, while the huge refused texts must also name the limit.
        if (!c.parses && c.text.size() > 1000) {
            EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
        }
    }
}

TEST(JsonTextTest, AnErrorQuotesAtMostAShortExcerpt) {
    const std::string huge(100000, 'x');
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"unterminated string", "{\"a\": \"" + huge},
        {"bad literal", "[" + huge + "]"},
        {"bad number", "[1" + huge + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_FALSE(JsonText::Parse(c.text, {}, error).has_value());
        EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << error;
    }
}

// A number past a double's range is refused like any other error, not thrown past the caller.
TEST(JsonTextTest, ANumberTooLargeForADoubleIsAnError) {
    // A double ends near 1.8e308, so 1e400 is too large by its exponent, and the second number by
    // its digits and exponent together.
    const std::string digits(1000, '6');
    for (const std::string& number : {std::string("1e400"), "-" + digits + "E69573"}) {
        SCOPED_TRACE(number.substr(0, 10));
        std::string error;
        EXPECT_FALSE(JsonText::Parse(R"({"fillRate": )" + number + "}", {}, error).has_value());
        EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_FALSE(JsonText::Parse(R"({"key": )" + number + "}", {.quoteText = false}, error).has_value());
        // This bites on the second number, whose run of sixes would show up here if the message
        // quoted the text.
        EXPECT_EQ(error.find("666"), std::string::npos) << error;
    }
}

TEST(JsonTextTest, ASecretsFileErrorSaysWhereButNotWhat) {
    std::string error;
    ASSERT_FALSE(JsonText::Parse("{\n  \"key\": \"SECRETVALUE\n}", {.quoteText = false}, error).has_value());
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2, column"), std::string::npos) << error;
}

// A reader's error quotes the start of the value it met, however large or deep the value is.
TEST(JsonTextTest, AReaderDescribesOnlyTheStartOfAValue) {
    // Built in place: copying a value this deep would recurse as deep.
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* innermost = &deep;
    // emplace_back returns the new element, so the pointer moves one level inwards per round. It
    // stays valid because no array gets a second element.
    for (int i = 0; i < 100000; ++i) innermost = &innermost->emplace_back(nlohmann::json::array());
    const nlohmann::json longString(std::string(1000000, 'y'));
    const nlohmann::json longKey = nlohmann::json::parse("[{\"" + std::string(1000, 'k') + "\": 1}]");
    for (const nlohmann::json* value : {static_cast<const nlohmann::json*>(&deep), &longString, &longKey}) {
        const std::string text = JsonReader::Describe(value);
        // The limit of 63 counts the three dots, which leaves at most 60 characters of the value.
        EXPECT_LE(text.size(), 63u) << text;
        EXPECT_TRUE(text.ends_with("...")) << text;
    }
    // A value that fits is written out whole, with no dots added.
    const nlohmann::json small = nlohmann::json::parse(R"({"a":[1,2,"red"],"b":null})");
    EXPECT_EQ(JsonReader::Describe(&small), R"({"a":[1,2,"red"],"b":null})");
}

TEST(JsonTextTest, ADeeplyNestedContentFileIsAnErrorNamingTheFile) {
    Runtime runtime;
    Testing::ContentFolder content;
    Assets::SetContentRoot(content.Root());
    content.Write("levels/level5.json", Nested(100000, true));
    LogCapture log;
    // The asset is asked for without its extension, but the logged error has to name the file with
    // it.
    EXPECT_EQ(Assets::Store().LoadJson("levels/level5"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "content/levels/level5.json: invalid JSON: nested deeper than"));
}

}  // namespace
}  // namespace Engine
