/*
 * Exercises typed reads from parsed JSON, the text of their errors, and the cleaning and sorting
 * of asset paths. The first test takes good values and defaults through one reader. The
 * parameterized suite runs a failing read per small document and compares the whole exception
 * text, so a change in wording, location or value printing shows up there. The parsed document is
 * a local that outlives its reader in these tests. The path test stands apart and needs no JSON.
 */
#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
namespace {

using nlohmann::json;

TEST(JsonReaderTest, ReadsValuesAndDefaults) {
    const json doc = json::parse(R"({"whole": 3.0, "neg": -4, "f": 0.5, "v4": [1, 2, 3, 4], "list": [1, 2, 3],
                                     "none": null, "nested": {"name": "x"}})");
    JsonReader r(doc, "f.json");
    EXPECT_EQ(r.Get<int>("whole"), 3);  // tools that write every number with a fraction
    EXPECT_EQ(r.Get<int>("neg"), -4);
    EXPECT_DOUBLE_EQ(r.Get<double>("f"), 0.5);
    EXPECT_EQ(r.Get<glm::vec4>("v4"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(r.Get<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.Field("nested").Get<std::string>("name"), "x");
    EXPECT_EQ(r.Field("nested").Location(), "nested");

    // Absent and null both take the default; Optional agrees.
    EXPECT_EQ(r.Get<int>("absent", 7), 7);
    EXPECT_EQ(r.Get<int>("none", 8), 8);
    EXPECT_EQ(r.Get("absent", "text"), "text");
    EXPECT_FALSE(r.Optional("none"));
    EXPECT_FALSE(r.Has("absent"));
    EXPECT_TRUE(r.Has("list"));

    // Array() yields one reader per element, so Int() is called without a key: 1 + 2 + 3 = 6.
    int sum = 0;
    for (JsonReader e : r.Field("list").Array()) sum += e.Int();
    EXPECT_EQ(sum, 6);
}

struct ReaderCase {
    const char* name;
    const char* document;
    std::function<void(const JsonReader&)> read;
    const char* message;
};

class JsonReaderErrorTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(JsonReaderErrorTest, ThrowsWithFileLocationAndExpectation) {
    const ReaderCase& c = GetParam();
    const json doc = json::parse(c.document);
    JsonReader r(doc, "dir/f.json");
    try {
        c.read(r);
        // Reached when the read did not throw. FAIL() records the failure and returns from the
        // test body instead of throwing, so the catch below plays no part in it.
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
        EXPECT_EQ(e.File(), "dir/f.json");
    }
}

// Locations grow with the calls: Index(0).Index(1) and then the key c give [0][1].c, with no dot
// before an index. Index(2) needs three elements, hence "at least 3" for a list of two.
// -3000000000 is a valid JSON integer but lies below the smallest 32-bit int, -2147483648, and
// must be refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderErrorTest,
    ::testing::Values(
        // A present value of the wrong kind is an error even when a default is given.
        ReaderCase{"DefaultDoesNotHideWrongKind", R"({"n": "3"})",
                   [](const JsonReader& r) { r.Get<int>("n", 1); },
                   "dir/f.json: n: expected an integer, got \"3\""},
        ReaderCase{"BelowIntRange", R"({"n": -3000000000})", [](const JsonReader& r) { r.Get<int>("n"); },
                   "dir/f.json: n: expected an integer, got -3000000000"},
        ReaderCase{"BoolIsNotANumber", R"({"n": true})", [](const JsonReader& r) { r.Get<float>("n"); },
                   "dir/f.json: n: expected a number, got true"},
        ReaderCase{"IndexPastEnd", R"({"a": [1, 2]})", [](const JsonReader& r) { r.Field("a").Index(2); },
                   "dir/f.json: a: expected at least 3 elements, got 2"},
        ReaderCase{"FieldOfMissing", R"({})", [](const JsonReader& r) { r.Field("a").Field("b"); },
                   "dir/f.json: a: expected an object, got nothing"},
        ReaderCase{"OptionalOfNonObject", R"({"a": 5})",
                   [](const JsonReader& r) { r.Field("a").Optional("b"); },
                   "dir/f.json: a: expected an object, got 5"},
        ReaderCase{"VectorElementInList", R"({"l": [1, "two"]})",
                   [](const JsonReader& r) { r.Get<std::vector<int>>("l"); },
                   "dir/f.json: l[1]: expected an integer, got \"two\""},
        ReaderCase{"RootArrayIndex", R"([[0, {"c": []}]])",
                   [](const JsonReader& r) { r.Index(0).Index(1).Get<std::string>("c"); },
                   "dir/f.json: [0][1].c: expected a string, got []"},
        ReaderCase{"LongValueIsShortened",
                   R"({"s": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})",
                   [](const JsonReader& r) { r.Get<int>("s"); },
                   "dir/f.json: s: expected an integer, got "
                   "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        ReaderCase{"CustomError", R"({"moves": 0})",
                   [](const JsonReader& r) { r.Field("moves").Error("must be above 0"); },
                   "dir/f.json: moves: must be above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetPathTest, NormalizesAndOrdersAsADesignerExpects) {
    // Leading and doubled slashes go, a backslash becomes a slash, and the .json ending is
    // dropped.
    EXPECT_EQ(NormalizeAssetPath("/a//b\\c.json"), "a/b/c");
    EXPECT_EQ(NormalizeAssetPath("Data Manager"), "Data Manager");
    // A parent step is refused, not resolved: the result is nullopt and not "b".
    EXPECT_EQ(NormalizeAssetPath("a/../b"), std::nullopt);
    EXPECT_EQ(NormalizeAssetPath(""), std::nullopt);
    // With true as the second argument, a path that normalizes to nothing is accepted as an empty
    // string; without it, the empty path above gives nullopt.
    EXPECT_EQ(NormalizeAssetPath("/", true), "");

    // Digit runs compare as numbers, so level2 precedes level10, which plain text order would
    // reverse. level2 and level02 tie as numbers, and the shorter spelling goes first. A parent
    // path sorts ahead of what lies beneath it.
    std::vector<std::string> paths = {"level10", "level2", "level1/x", "level1", "b", "level02", "a"};
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return AssetPathLess(a, b); });
    EXPECT_EQ(paths,
              (std::vector<std::string>{"a", "b", "level1", "level1/x", "level2", "level02", "level10"}));
}

}  // namespace
}  // namespace Engine
