/*
 * Checks how JSON files become typed data assets: reading, caching, error messages, folder loads,
 * copies, references and the response to low memory. The fixture registers three small asset types
 * and points Assets at a throwaway content folder; both must happen before the first Load. A load
 * creates the object named by the file's "type", calls Read, then OnLoaded, and shares the result
 * by path within the current Runtime. Failures give null and a log entry, so most tests pair a
 * returned pointer with a LogCapture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

enum class Shape { Circle, Square };

struct Piece {
    std::string colour;
    glm::vec2 position{0.0f};
};

// Has a field of each kind the reader supports here, so one type serves nearly all error cases.
// Read fills it in a fixed order, and the first bad field ends the load.
class TestLevel : public DataAssetOf<TestLevel> {
public:
    std::string title;
    int moves = 0;
    float speed = 1.0f;
    bool hard = false;
    Shape shape = Shape::Circle;
    glm::vec3 tint{1.0f};
    std::vector<Piece> pieces;
    // Counts the hook's runs, which shows whether a Load really loaded or came from the cache.
    int loadedCalls = 0;
    std::size_t piecesAtLoad = 0;

    void Read(JsonReader& r) override {
        // Without a second argument the field is required, and its absence is an error. The calls
        // with a default accept absence but still reject a value of the wrong type.
        title = r.Get<std::string>("title");
        // The default 10 differs from the member's initial 0, so a test can tell that Read
        // supplied it.
        moves = r.Get<int>("moves", 10);
        speed = r.Get<float>("speed", 1.0f);
        hard = r.Get<bool>("hard", false);
        // Optional is false for a missing field and for an explicit null, so the shape then keeps
        // its initial Circle.
        if (auto s = r.Optional("shape"))
            shape = s->Enum<Shape>({{"circle", Shape::Circle}, {"square", Shape::Square}});
        tint = r.Get<glm::vec3>("tint", glm::vec3(1.0f));
        if (auto list = r.Optional("pieces")) {
            // The reader for an element knows its index, which is how an error can name
            // pieces[2].colour.
            for (JsonReader p : list->Array()) {
                pieces.push_back(
                    {p.Get<std::string>("colour"), p.Get<glm::vec2>("position", glm::vec2(0.0f))});
            }
        }
    }
    void OnLoaded() override {
        ++loadedCalls;
        piecesAtLoad = pieces.size();
        // A throw from the hook fails the load just as one from Read does, which leaves room for
        // checks on values that parse well but make no sense, such as a speed of 0.
        if (speed <= 0) throw AssetError("", "speed", "must be above 0");
    }
};

// A second registered type, for loads that ask for one type and find another.
class TestShop : public DataAssetOf<TestShop> {
public:
    int price = 0;
    void Read(JsonReader& r) override { price = r.Get<int>("price"); }
};

// Refers to another of its kind by path, so loads nest.
class TestChain : public DataAssetOf<TestChain> {
public:
    // Points at the shared instance that Load returns for the same path and does not own it; null
    // when the file has no next.
    TestChain* next = nullptr;
    void Read(JsonReader& r) override {
        // Loads the other asset while this one is still being read, so a failure there fails this
        // load as well.
        if (auto n = r.Optional("next")) next = Assets::Reference<TestChain>(*n);
    }
};

// The folder and the Runtime are built before the constructor body, so the content root is set for
// this Runtime. The Runtime is declared last and therefore destroyed first, while the folder still
// exists.
class DataAssetTest : public ::testing::Test {
protected:
    DataAssetTest() {
        Assets::RegisterType<TestLevel>("AT_Level");
        Assets::RegisterType<TestShop>("AT_Shop");
        Assets::RegisterType<TestChain>("AT_Chain");
        Assets::SetContentRoot(m_content.Root());
        m_content.Write("levels/level1.json", R"({
            // designers may comment
            "type": "AT_Level", "title": "First", "moves": 12, "speed": 2.5, "hard": true,
            "shape": "square", "tint": [0.5, 0.25, 1],
            "pieces": [ {"colour": "red", "position": [1, 2]}, {"colour": "blue"} ]
        })");
    }

    Testing::ContentFolder m_content;
    Runtime m_runtime;
};

TEST_F(DataAssetTest, LoadsOnceAndCachesOneInstancePerPath) {
    LogCapture log;
    // The one call in this test that reads the file; the later ones must all return this pointer.
    TestLevel* level = Assets::Load<TestLevel>("levels/level1");
    ASSERT_NE(level, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_EQ(level->Path(), "levels/level1");
    EXPECT_EQ(level->title, "First");
    EXPECT_EQ(level->moves, 12);
    EXPECT_FLOAT_EQ(level->speed, 2.5f);
    EXPECT_TRUE(level->hard);
    EXPECT_EQ(level->shape, Shape::Square);
    EXPECT_EQ(level->tint, glm::vec3(0.5f, 0.25f, 1.0f));
    // An ASSERT, because the lines below index into the list and would run past its end if it were
    // short.
    ASSERT_EQ(level->pieces.size(), 2u);
    EXPECT_EQ(level->pieces[0].colour, "red");
    EXPECT_EQ(level->pieces[0].position, glm::vec2(1, 2));
    EXPECT_EQ(level->pieces[1].colour, "blue");
    // The hook ran after the whole file was read.
    EXPECT_EQ(level->piecesAtLoad, 2u);

    // Spellings of the same path share the instance and never read or hook again.
    for (const char* same : {"levels/level1", "levels/level1.json", "/levels//level1", "levels\\level1"}) {
        EXPECT_EQ(Assets::Load<TestLevel>(same), level) << same;
    }
    // Asking for the base type also finds the cached instance, since TestLevel derives from it.
    EXPECT_EQ(Assets::Load<DataAsset>("levels/level1"), level);
    // Still 1 after six loads of the same asset.
    EXPECT_EQ(level->loadedCalls, 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DataAssetTest, PathsWithSpacesAndDefaultsForAbsentFields) {
    // The explicit null for shape has to act like an absent field, not like a value of the wrong
    // type.
    m_content.Write("Data Manager.json", R"({"type": "AT_Level", "title": "Defaults", "shape": null})");
    TestLevel* level = Assets::Load<TestLevel>("Data Manager");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->moves, 10);
    EXPECT_FALSE(level->hard);
    EXPECT_EQ(level->shape, Shape::Circle);
    EXPECT_TRUE(level->pieces.empty());
}

TEST_F(DataAssetTest, EachRuntimeHasItsOwnCache) {
    TestLevel* first = Assets::Load<TestLevel>("levels/level1");
    {
        // Becomes the current Runtime for this block, with an empty cache and a content root of
        // its own to set. When it ends, the outer Runtime and its cache are in effect again, so
        // first is still valid.
        Runtime other;
        Assets::SetContentRoot(m_content.Root());
        TestLevel* second = Assets::Load<TestLevel>("levels/level1");
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        // The hook ran for this instance too: it was loaded anew, not taken over from the outer
        // cache.
        EXPECT_EQ(second->loadedCalls, 1);
    }
    EXPECT_EQ(Assets::Load<TestLevel>("levels/level1"), first);
}

TEST_F(DataAssetTest, MissingAssetWarnsWithThePath) {
    LogCapture log;
    // A missing file is a warning and not an error. A path that leaves the content root, as below,
    // is an error before any question of whether the file exists.
    EXPECT_EQ(Assets::Load<TestLevel>("levels/nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset not found: levels/nope"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(Assets::Load<TestLevel>("../outside"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid asset path: \"../outside\""));
}

TEST_F(DataAssetTest, MalformedJsonNamesTheFileAndPlace) {
    // The doubled comma sits on the third line of the text, which is the line the message has to
    // name.
    m_content.Write("levels/broken.json", "{\n  \"type\": \"AT_Level\",\n  \"title\": \"x\",,\n}");
    LogCapture log;
    EXPECT_EQ(Assets::Load<TestLevel>("levels/broken"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& text = log.Entries().back().text;
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("content/levels/broken.json: invalid JSON: ", 0), 0u) << text;
    EXPECT_NE(text.find("line 3"), std::string::npos) << text;
    // The JSON library's own exception tag must be stripped from what is logged.
    EXPECT_EQ(text.find("[json.exception"), std::string::npos) << text;
}

struct FieldCase {
    // Becomes the last part of the test's name, so it must be unique in its list and made of
    // letters, digits or underscores.
    const char* name;
    const char* fields;  // spliced after "type" in the file
    const char* message;
};

class DataAssetFieldTest : public DataAssetTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(DataAssetFieldTest, ErrorNamesFileFieldAndExpectation) {
    const FieldCase& c = GetParam();
    // The fields text starts with its own comma, and the closing brace is added here.
    m_content.Write("levels/bad.json", std::string(R"({"type": "AT_Level")") + c.fields + "}");
    LogCapture log;
    EXPECT_EQ(Assets::Load<TestLevel>("levels/bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << "wanted: " << c.message
        << "\n got: " << (log.Entries().empty() ? "nothing" : log.Entries().back().text);
}

// All cases but Missing give a title, because Read takes it first and would otherwise stop there
// before reaching the field under test. TooBig uses 3000000000, above the 2147483647 a 32-bit int
// can hold, and must be rejected rather than wrapped. The messages quote the offending value as
// JSON, so text appears in quotes and numbers do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataAssetFieldTest,
    ::testing::Values(
        FieldCase{"Missing", R"(, "moves": 3)",
                  "content/levels/bad.json: title: expected a string, got nothing"},
        FieldCase{"StringForInt", R"(, "title": "t", "moves": "3")",
                  "content/levels/bad.json: moves: expected an integer, got \"3\""},
        FieldCase{"Fraction", R"(, "title": "t", "moves": 2.5)",
                  "content/levels/bad.json: moves: expected an integer, got 2.5"},
        FieldCase{"TooBig", R"(, "title": "t", "moves": 3000000000)",
                  "content/levels/bad.json: moves: expected an integer, got 3000000000"},
        FieldCase{"Nested", R"(, "title": "t", "pieces": [{"colour": "a"}, {"colour": "b"}, {"colour": 12}])",
                  "content/levels/bad.json: pieces[2].colour: expected a string, got 12"},
        FieldCase{"NotAnArray", R"(, "title": "t", "pieces": {"a": 1})",
                  "content/levels/bad.json: pieces: expected an array, got {\"a\":1}"},
        FieldCase{"ElementNotObject", R"(, "title": "t", "pieces": [3])",
                  "content/levels/bad.json: pieces[0]: expected an object, got 3"},
        FieldCase{"ShortVector", R"(, "title": "t", "tint": [1, 2])",
                  "content/levels/bad.json: tint: expected an array of 3 numbers, got [1,2]"},
        FieldCase{"VectorElement", R"(, "title": "t", "tint": [1, "x", 3])",
                  "content/levels/bad.json: tint[1]: expected a number, got \"x\""},
        FieldCase{"Bool", R"(, "title": "t", "hard": "yes")",
                  "content/levels/bad.json: hard: expected true or false, got \"yes\""},
        FieldCase{"Enum", R"(, "title": "t", "shape": "hex")",
                  "content/levels/bad.json: shape: expected one of \"circle\", \"square\", got \"hex\""},
        FieldCase{"OnLoadedCheck", R"(, "title": "t", "speed": 0)",
                  "content/levels/bad.json: speed: must be above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike FieldCase, the text is the whole file, for faults in the outer object or its type.
struct FileCase {
    const char* name;
    const char* text;
    const char* message;
};

class DataAssetFileTest : public DataAssetTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DataAssetFileTest, ErrorNamesTheFile) {
    const FileCase& c = GetParam();
    m_content.Write("bad.json", c.text);
    LogCapture log;
    EXPECT_EQ(Assets::Load<TestLevel>("bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << "wanted: " << c.message
        << "\n got: " << (log.Entries().empty() ? "nothing" : log.Entries().back().text);
}

// These fail before TestLevel reads a single field: the root is no object, or its type is missing,
// unknown or not the one asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataAssetFileTest,
    ::testing::Values(
        FileCase{"NotAnObject", "[1, 2]", "content/bad.json: expected an object, got [1,2]"},
        FileCase{"NoType", R"({"title": "t"})", "content/bad.json: type: expected a string, got nothing"},
        FileCase{"UnknownType", R"({"type": "Nope"})", "content/bad.json: type: unknown asset type \"Nope\""},
        FileCase{"OtherType", R"({"type": "AT_Shop", "price": 3})",
                 "content/bad.json: expected a AT_Level asset, got a AT_Shop"},
        FileCase{"Template", R"({"type": "Template"})",
                 "content/bad.json: expected a AT_Level asset, got a Template"}),
    [](const auto& info) { return std::string(info.param.name); });

// The type is checked on cached assets as well, with the same message as for a fresh load. The
// failed request leaves the cached shop in place.
TEST_F(DataAssetTest, WrongTypeForAnAlreadyLoadedAsset) {
    m_content.Write("shop.json", R"({"type": "AT_Shop", "price": 3})");
    TestShop* shop = Assets::Load<TestShop>("shop");
    ASSERT_NE(shop, nullptr);
    LogCapture log;
    EXPECT_EQ(Assets::Load<TestLevel>("shop"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "content/shop.json: expected a AT_Level asset, got a AT_Shop"));
    EXPECT_EQ(Assets::Load<TestShop>("shop"), shop);
}

TEST_F(DataAssetTest, FailedLoadIsNotCachedSoAFixedFileLoads) {
    m_content.Write("levels/fix.json", R"({"type": "AT_Level"})");
    LogCapture log;
    EXPECT_EQ(Assets::Load<TestLevel>("levels/fix"), nullptr);
    EXPECT_EQ(Assets::Load<TestLevel>("levels/fix"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);  // reported every time, not once then silence
    m_content.Write("levels/fix.json", R"({"type": "AT_Level", "title": "Fixed"})");
    // Loads without clearing any cache, since neither failure above stored anything. The hook has
    // run once, for this instance alone.
    TestLevel* level = Assets::Load<TestLevel>("levels/fix");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->title, "Fixed");
    EXPECT_EQ(level->loadedCalls, 1);
}

// Numbers in names sort by value: level2 comes before level10, which plain text order would
// reverse. Files in subfolders are included, and levelsextra is not, although its name starts with
// the folder's.
TEST_F(DataAssetTest, LoadAllTakesTheFolderInPathOrderAndSkipsOtherTypes) {
    m_content.Write("levels/level10.json", R"({"type": "AT_Level", "title": "Ten"})");
    m_content.Write("levels/level2.json", R"({"type": "AT_Level", "title": "Two"})");
    m_content.Write("levels/sub/level3.json", R"({"type": "AT_Level", "title": "Sub"})");
    m_content.Write("levels/shop.json", R"({"type": "AT_Shop", "price": 1})");
    m_content.Write("levels/piece.json", R"({"type": "Template"})");
    m_content.Write("levels/notes.txt", "not content");
    m_content.Write("levelsextra/level0.json", R"({"type": "AT_Level", "title": "Elsewhere"})");
    // Loaded beforehand so that LoadAll can be seen to reuse the cached instance as its first
    // entry.
    TestLevel* first = Assets::Load<TestLevel>("levels/level1");

    LogCapture log;
    std::vector<TestLevel*> all = Assets::LoadAll<TestLevel>("levels");
    std::vector<std::string> titles;
    for (TestLevel* l : all) titles.push_back(l->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "Two", "Ten", "Sub"}));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(Assets::Load<TestLevel>("levels/level10"), all[2]);
    // Files of other types, templates and the text file are passed over without a word in the log.
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(Assets::LoadAll<TestShop>("levels").size(), 1u);
    // The four under levels plus the one in levelsextra.
    EXPECT_EQ(Assets::LoadAll<TestLevel>("").size(), 5u);

    EXPECT_TRUE(Assets::LoadAll<TestLevel>("nowhere").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset folder not found: nowhere"));
}

// One bad file costs its own entry and an error, not the whole folder.
TEST_F(DataAssetTest, LoadAllReportsBrokenFilesAndKeepsTheRest) {
    m_content.Write("levels/level2.json", R"({"type": "AT_Level", "title": 2})");
    LogCapture log;
    auto all = Assets::LoadAll<TestLevel>("levels");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->title, "First");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "content/levels/level2.json: title: expected a string, got 2"));
}

TEST_F(DataAssetTest, CopyIsIndependentOfTheSharedInstance) {
    TestLevel* shared = Assets::Load<TestLevel>("levels/level1");
    ASSERT_NE(shared, nullptr);
    // The caller owns the copy. It keeps the path but does not enter the cache, so a later Load
    // still gives the shared instance.
    std::unique_ptr<TestLevel> copy = Assets::Copy(*shared);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), shared);
    EXPECT_EQ(copy->Path(), "levels/level1");
    EXPECT_EQ(copy->title, "First");

    copy->title = "Changed";
    // Changes an element before clearing the list, so that both the elements and the list are
    // shown to be separate from the shared ones.
    copy->pieces[0].colour = "green";
    copy->pieces.clear();
    EXPECT_EQ(shared->title, "First");
    ASSERT_EQ(shared->pieces.size(), 2u);
    EXPECT_EQ(shared->pieces[0].colour, "red");
    EXPECT_EQ(Assets::Load<TestLevel>("levels/level1"), shared);
    EXPECT_EQ(shared->loadedCalls, 1);
}

TEST_F(DataAssetTest, ReferencesLoadNestedAssetsAndCatchLoops) {
    m_content.Write("chain/a.json", R"({"type": "AT_Chain", "next": "chain/b"})");
    m_content.Write("chain/b.json", R"({"type": "AT_Chain"})");
    m_content.Write("chain/x.json", R"({"type": "AT_Chain", "next": "chain/y"})");
    m_content.Write("chain/y.json", R"({"type": "AT_Chain", "next": "chain/x"})");
    m_content.Write("chain/dangling.json", R"({"type": "AT_Chain", "next": "chain/none"})");

    TestChain* a = Assets::Load<TestChain>("chain/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, Assets::Load<TestChain>("chain/b"));

    LogCapture log;
    // Loading x reads y, which asks for x again while x is unfinished. That inner request is
    // refused with the whole chain in the message, so y fails, and then x fails on its next field:
    // two errors for one loop.
    EXPECT_EQ(Assets::Load<TestChain>("chain/x"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "content/chain/x.json: refers back to itself (chain/x -> chain/y -> chain/x)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "content/chain/x.json: next: expected the path of a loadable asset"));

    // A dangling reference is reported twice: a warning for the path that was not found, and an
    // error naming the file and field that asked for it.
    EXPECT_EQ(Assets::Load<TestChain>("chain/dangling"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset not found: chain/none"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "content/chain/dangling.json: next: expected the path of a loadable asset, \"chain/none\""));
}

TEST_F(DataAssetTest, LowMemoryDropsUnheldDocumentsAndKeepsDataAssets) {
    m_content.Write("raw/held.json", R"({"a": 1})");
    m_content.Write("raw/dropped.json", R"({"b": 2})");
    TestLevel* level = Assets::Load<TestLevel>("levels/level1");
    auto held = Assets::LoadJson("raw/held");
    // A weak pointer watches the document without keeping it alive, so the cache is its sole
    // owner.
    std::weak_ptr<const nlohmann::json> dropped = Assets::LoadJson("raw/dropped");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ((*held)["a"], 1);
    EXPECT_EQ(Assets::LoadJson("raw/held"), held);
    EXPECT_FALSE(dropped.expired());  // the cache holds it until memory runs low

    // Drops documents that nobody but the cache holds. The one in held survives and is still what
    // LoadJson returns. Data assets are handed out as plain pointers, whose users the cache cannot
    // count, so they have to stay: level is the same object and was not loaded again.
    Application::Get().NotifyLowMemory();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Assets::LoadJson("raw/held"), held);
    EXPECT_EQ(Assets::Load<TestLevel>("levels/level1"), level);
    EXPECT_EQ(level->loadedCalls, 1);
}

}  // namespace
}  // namespace Engine
