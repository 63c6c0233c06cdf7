/*
 * Checks how the level catalogue is read from JSON and how it picks levels: fixed ones by number,
 * random ones from variant groups not used lately, and substitutes when a file is bad. The fixture
 * writes the files into its own content folder and registers plain templates whose objects are
 * named after their paths, so the name of a built object tells which level was chosen. Files and
 * templates have to be in place before the catalogue is loaded. Choosing a level also records its
 * group, so the order of calls within a test affects later random draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelData.h"
#include "gameplay/LevelInfos.h"
#include "gameplay/LevelVariantsData.h"
#include "progression/LevelBonusItemInfo.h"

namespace {

using Engine::Template;

constexpr const char* kNoLevel = "No level object in the bonus level ";

// Levels as named templates: building one gives an object named after its path.
void RegisterLevel(const std::string& path) {
    // The path is captured by copy, because the template is built long after this function has
    // returned.
    Engine::Assets::RegisterTemplate(
        path, [path](Engine::Runtime& rt) -> Engine::GameObject& { return rt.CreateGameObject(path); });
}

class LevelDataTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the content folder already exists when
    // its root is handed over.
    LevelDataTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    // `groups` variant groups "tests/data/gN" of two levels each, "tests/data/gN/0" and ".../1", and
    // `fixed` fixed levels "tests/data/fixedK" each in group K % groups.
    LevelData* Catalogue(int groups, int fixed) {
        std::string groupList;
        for (int g = 0; g < groups; ++g) {
            const std::string path = "tests/data/g" + std::to_string(g);
            RegisterLevel(path + "/0");
            RegisterLevel(path + "/1");
            m_content.Write(path + ".json", R"({"type": "LevelVariantsData", "m_levels": [")" + path +
                                                R"(/0", ")" + path + R"(/1"]})");
            groupList += (g ? ", \"" : "\"") + path + "\"";
        }
        std::string fixedList;
        for (int k = 1; k <= fixed; ++k) {
            // Fixed levels are numbered from 1, as the catalogue numbers them. With 12 groups,
            // level 3 belongs to g3 and level 12 to g0. The remainder below needs at least one
            // group whenever there are fixed levels.
            const std::string path = "tests/data/fixed" + std::to_string(k);
            RegisterLevel(path);
            fixedList += std::string(k > 1 ? ", " : "") + R"({"m_levelVariant": "tests/data/g)" +
                         std::to_string(k % groups) + R"(", "m_selectLevel": ")" + path + R"("})";
        }
        // Written last, once every group and level it names is available, and loaded straight
        // after.
        m_content.Write("tests/data/Level Data.json", R"({"type": "LevelData", "m_levels": [)" + fixedList +
                                                          R"(], "m_levelVariants": [)" + groupList + "]}");
        return Engine::Assets::Load<LevelData>("tests/data/Level Data");
    }
    // Gives an empty name for a null level, so a missing level shows up as a failed comparison and
    // not as a crash. Each call builds one more object in the runtime.
    std::string Built(const std::shared_ptr<const Template>& level) {
        return level ? level->Build(rt).Name() : "";
    }
    // Cuts the name at its last slash: "tests/data/g3/1" gives "tests/data/g3".
    static std::string GroupOf(const std::string& levelName) {
        return levelName.substr(0, levelName.find_last_of('/'));
    }

    Engine::Runtime rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(LevelDataTest, FixedLevelsComeInOrderAndEveryLaterLevelIsRandom) {
    LevelData* data = Catalogue(12, 20);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Built(data->GetLevelToIndex(1)), "tests/data/fixed1");
    EXPECT_EQ(Built(data->GetLevelToIndex(20)), "tests/data/fixed20");
    // A fixed seed makes the random draws the same on each run.
    Engine::Random::InitState(3);
    for (int level : {21, 22, 500}) {
        const std::string name = Built(data->GetLevelToIndex(level));
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // prefix. The fixed levels' names don't have it.
        EXPECT_EQ(name.rfind("tests/data/g", 0), 0u) << name;
    }
    // Numbers start at 1. Zero gives no level, unlike a number past the end, which gives a random
    // one.
    EXPECT_EQ(data->GetLevelToIndex(0), nullptr);
}

TEST_F(LevelDataTest, FixedLevelsFeedTheRecentGroups) {
    LevelData* data = Catalogue(12, 20);
    ASSERT_NE(data, nullptr);
    // Called only for the side effect of recording the level's group; the returned level isn't
    // needed.
    data->GetLevelToIndex(3);
    data->GetLevelToIndex(4);
    const auto& recent = data->LastLevelVariantIds();
    // Level 3 is record 2, since records count from 0. The newest group is at the back, so after
    // levels 3 and 4 they fill the last two slots, and the front is still empty.
    EXPECT_EQ(recent[LevelData::kRecentSlots - 2], data->Levels()[2].LevelVariant());
    EXPECT_EQ(recent.back(), data->Levels()[3].LevelVariant());
    EXPECT_EQ(recent.front(), nullptr);
    EXPECT_TRUE(data->IsWasLevel(data->Levels()[3].LevelVariant()));
    // Group g0 belongs to level 12 of the fixed ones, which hasn't been asked for.
    EXPECT_FALSE(data->IsWasLevel(data->LevelVariants()[0]));
    // Empty slots match nothing.
    EXPECT_FALSE(data->IsWasLevel(nullptr));
}

TEST_F(LevelDataTest, RandomLevelsAvoidTheGroupsOfTheLastTenDraws) {
    // With 12 groups and 10 recent ones, at least two remain to draw from each time, so the rule
    // can always be kept.
    LevelData* data = Catalogue(12, 0);
    ASSERT_NE(data, nullptr);
    Engine::Random::InitState(11);
    std::deque<std::string> lastTen;
    std::map<std::string, int> seen;
    for (int draw = 0; draw < 300; ++draw) {
        const std::string group = GroupOf(Built(data->GetRandomLevelVariant()));
        // Compared before the new group is added, since it would otherwise match itself. An ASSERT
        // stops at the first repeat, as the later draws would add nothing.
        ASSERT_EQ(std::count(lastTen.begin(), lastTen.end(), group), 0) << "draw " << draw << ": " << group;
        ++seen[group];
        lastTen.push_back(group);
        // Keeps the test's own list as long as the catalogue's, dropping the oldest group first.
        if (lastTen.size() > LevelData::kRecentSlots) lastTen.pop_front();
    }
    // Shows that avoiding recent groups doesn't shut any group out for good.
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(LevelDataTest, WhenEveryGroupIsRecentAnyMayComeAndTheRecentListStays) {
    LevelData* data = Catalogue(3, 0);
    ASSERT_NE(data, nullptr);
    // Puts all three groups into the ten slots, so no draw can find one that isn't recent.
    for (const LevelVariantsData* group : data->LevelVariants()) data->UpdateLastLevelVariantsId(*group);
    // A copy, not a reference, so it keeps the old state for the comparison after the draws.
    const auto before = data->LastLevelVariantIds();
    Engine::Random::InitState(5);
    std::map<std::string, int> seen;
    for (int draw = 0; draw < 60; ++draw) ++seen[GroupOf(Built(data->GetRandomLevelVariant()))];
    // Draws made while every group is recent record nothing; otherwise the 60 draws would have
    // shifted the list.
    EXPECT_EQ(data->LastLevelVariantIds(), before);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelDataTest, RecordingAGroupPushesTheOldestOut) {
    LevelData* data = Catalogue(12, 0);
    ASSERT_NE(data, nullptr);
    const auto& groups = data->LevelVariants();
    // Eleven records into ten slots: g0 falls out, g1 becomes the oldest at the front and g10 the
    // newest at the back.
    for (int i = 0; i < 11; ++i) data->UpdateLastLevelVariantsId(*groups[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(data->IsWasLevel(groups[0]));
    EXPECT_EQ(data->LastLevelVariantIds().front(), groups[1]);
    EXPECT_EQ(data->LastLevelVariantIds().back(), groups[10]);
    // The same group may fill several slots.
    data->UpdateLastLevelVariantsId(*groups[10]);
    // Recording g10 again isn't merged with its earlier entry. It takes a slot of its own and
    // pushes out g1, which leaves g2 at the front.
    EXPECT_EQ(data->LastLevelVariantIds()[LevelData::kRecentSlots - 2], groups[10]);
    EXPECT_EQ(data->LastLevelVariantIds().front(), groups[2]);
}

TEST_F(LevelDataTest, GroupsGiveTheirLevelsInOrder) {
    LevelData* data = Catalogue(2, 0);
    ASSERT_NE(data, nullptr);
    std::vector<std::string> names;
    // The groups' levels are joined into one list, in the order of the groups and then of the
    // levels inside each.
    for (const auto& level : data->GetLevels()) names.push_back(Built(level));
    EXPECT_EQ(names, (std::vector<std::string>{"tests/data/g0/0", "tests/data/g0/1", "tests/data/g1/0",
                                               "tests/data/g1/1"}));
    const LevelVariantsData& group = *data->LevelVariants()[1];
    // Within a group the index counts from 0, so 1 is the second level; in the catalogue, 1 is the
    // first. An index outside the group gives null and no random substitute.
    EXPECT_EQ(Built(group.GetLevelToIndex(1)), "tests/data/g1/1");
    EXPECT_EQ(group.GetLevelToIndex(2), nullptr);
    EXPECT_EQ(group.GetLevelToIndex(-1), nullptr);
}

TEST_F(LevelDataTest, ARecordWithoutATemplateLogsTheFixedText) {
    Engine::LogCapture cap;
    // A default-constructed record has no template: it gives null and logs the error.
    EXPECT_EQ(LevelInfos().SelectLevel(), nullptr);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, kNoLevel));
}

// A level file that does not load costs that level only: the catalogue logs it and plays on.
TEST_F(LevelDataTest, OneBadLevelFileDisablesOnlyThatLevel) {
    RegisterLevel("tests/data/g0/0");
    RegisterLevel("tests/data/fixed1");
    RegisterLevel("tests/data/fixed3");
    // The text breaks off after "name":, so it can't be parsed as JSON.
    m_content.Write("tests/data/broken.json", R"({"type": "LevelDescription", "name": )");
    m_content.Write("tests/data/g0.json",
                    R"({"type": "LevelVariantsData", "m_levels": ["tests/data/g0/0", "tests/data/broken"]})");
    // Its only level is the broken one, which leaves this group with nothing to play.
    m_content.Write("tests/data/gone.json",
                    R"({"type": "LevelVariantsData", "m_levels": ["tests/data/broken"]})");
    m_content.Write("tests/data/Level Data.json", R"({"type": "LevelData", "m_levels": [
        {"m_levelVariant": "tests/data/g0", "m_selectLevel": "tests/data/fixed1"},
        {"m_levelVariant": "tests/data/g0", "m_selectLevel": "tests/data/broken"},
        {"m_levelVariant": "tests/data/gone", "m_selectLevel": "tests/data/fixed3"}],
        "m_levelVariants": ["tests/data/g0", "tests/data/gone"]})");
    Engine::LogCapture cap;
    LevelData* data = Engine::Assets::Load<LevelData>("tests/data/Level Data");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "content/tests/data/broken.json: invalid JSON"));
    // The index in the message counts from 0, so m_levels[1] is the record of level 2.
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "m_levels[1].m_selectLevel"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "the level is skipped"));
    // The group without a loadable level is dropped; the other keeps its good level.
    ASSERT_EQ(data->LevelVariants().size(), 1u);
    EXPECT_EQ(data->LevelVariants()[0]->Levels().size(), 1u);

    EXPECT_EQ(Built(data->GetLevelToIndex(1)), "tests/data/fixed1");
    // Clears the loading errors, so the warning checked next comes from asking for level 2.
    cap.Clear();
    // The bad record keeps its number. Level 2 becomes a random level, and g0/0 is the only one
    // left to draw, even though asking for level 1 has just made its group recent.
    EXPECT_EQ(Built(data->GetLevelToIndex(2)), "tests/data/g0/0");
    EXPECT_TRUE(
        cap.Contains(Engine::LogLevel::Warning, "Level 2 is skipped; playing a random level instead"));
    // The record after the bad one hasn't moved up, and it still plays although its variant group
    // was dropped.
    EXPECT_EQ(Built(data->GetLevelToIndex(3)), "tests/data/fixed3");
    // Past the three records, so this is a random level, again the only one there is.
    EXPECT_EQ(Built(data->GetLevelToIndex(4)), "tests/data/g0/0");
}

// A level description is read and cut only when its level is first built, so the catalogue loads
// without it; a fault found then is logged naming the file, and the build holds no level (which
// the level manager replaces with a random one).
TEST_F(LevelDataTest, ADescriptionIsReadWhenItsLevelIsFirstBuilt) {
    RegisterLevel("tests/data/g0/0");
    m_content.Write("tests/data/late.json", R"({"type": "LevelDescription", "name": "Late",
        "outline": {"points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
        "bubbles": {"layout": "grid", "pitch": 0.5, "radius": 0.15}, "pieces": ["AA", "AA"], "seed": -1})");
    m_content.Write("tests/data/g0.json",
                    R"({"type": "LevelVariantsData", "m_levels": ["tests/data/g0/0"]})");
    m_content.Write("tests/data/Level Data.json", R"({"type": "LevelData", "m_levels": [
        {"m_levelVariant": "tests/data/g0", "m_selectLevel": "tests/data/late"}],
        "m_levelVariants": ["tests/data/g0"]})");
    Engine::LogCapture cap;
    LevelData* data = Engine::Assets::Load<LevelData>("tests/data/Level Data");
    ASSERT_NE(data, nullptr);
    // The faulty description causes no error here, which shows that loading the catalogue doesn't
    // read it.
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);

    // The build still returns an object, so the caller gets a valid reference; the absence of a
    // LevelController marks it as a failed level.
    Engine::GameObject& built = data->GetLevelToIndex(1)->Build(rt);
    EXPECT_EQ(built.GetComponent<LevelController>(), nullptr);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "late.json"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "the level \"tests/data/late\" cannot be built"));
}

TEST_F(LevelDataTest, CataloguesThatCannotGiveALevelAreRejected) {
    RegisterLevel("tests/data/g0/0");
    RegisterLevel("tests/data/fixed1");
    m_content.Write("tests/data/g0.json",
                    R"({"type": "LevelVariantsData", "m_levels": ["tests/data/g0/0"]})");
    m_content.Write("tests/data/none.json", R"({"type": "LevelVariantsData", "m_levels": []})");
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message starts with the file that holds the fault. In the last case that is the empty
    // group's own file, although the load was asked for the catalogue that names it.
    const Case cases[] = {
        {R"({"type": "LevelData", "m_levels": [{"m_selectLevel": "tests/data/fixed1"}],
             "m_levelVariants": ["tests/data/g0"]})",
         "content/tests/data/bad.json: m_levels[0].m_levelVariant: expected the path of the level's variant "
         "group"},
        {R"({"type": "LevelData", "m_levels": [], "m_levelVariants": []})",
         "content/tests/data/bad.json: m_levelVariants: needs at least one variant group"},
        {R"({"type": "LevelData", "m_levels": [], "m_levelVariants": ["tests/data/none"]})",
         "content/tests/data/none.json: m_levels: a variant group needs at least one level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case has its own folder and runtime, because all of them write their catalogue to
        // the same path.
        Engine::Testing::ContentFolder content;
        Engine::Runtime runtime;
        Engine::Assets::SetContentRoot(content.Root());
        content.Write("tests/data/g0.json",
                      R"({"type": "LevelVariantsData", "m_levels": ["tests/data/g0/0"]})");
        content.Write("tests/data/none.json", R"({"type": "LevelVariantsData", "m_levels": []})");
        content.Write("tests/data/bad.json", c.text);
        Engine::LogCapture cap;
        // The whole load fails here, in contrast to a single bad level file, which only costs that
        // level.
        EXPECT_EQ(Engine::Assets::Load<LevelData>("tests/data/bad"), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

TEST_F(LevelDataTest, LevelsNamedByTheirDescriptionsAreBuiltOnTheWay) {
    // One description serves for both the catalogue level and the bonus level. No template is
    // registered for either path, so both must be built from their JSON files.
    const char* square = R"({
        "type": "LevelDescription", "name": "Described",
        "outline": {"shape": "square", "size": [3.2, 3.2]},
        "bubbles": {"layout": "grid", "pitch": 0.64, "radius": 0.2},
        "pieces": ["AAABBB", "AAABBB", "AAABBB", "AAABBB", "AAABBB", "AAABBB"],
        "seed": 3})";
    m_content.Write("tests/described/level.json", square);
    m_content.Write("tests/described/bonus.json", square);
    m_content.Write("tests/described/group.json",
                    R"({"type": "LevelVariantsData", "m_levels": ["tests/described/level"]})");
    m_content.Write("tests/described/Level Data.json", R"({"type": "LevelData",
        "m_levels": [{"m_levelVariant": "tests/described/group", "m_selectLevel": "tests/described/level"}],
        "m_levelVariants": ["tests/described/group"]})");
    m_content.Write(
        "tests/described/offer.json",
        R"({"type": "LevelBonusItemInfo", "m_reward": {"m_selectLevel": "tests/described/bonus"}})");
    LevelData* data = Engine::Assets::Load<LevelData>("tests/described/Level Data");
    ASSERT_NE(data, nullptr);
    auto level = data->GetLevelToIndex(1);
    ASSERT_NE(level, nullptr);
    // A controller on the built object shows that the description was turned into a real level.
    EXPECT_NE(level->Build(rt).GetComponent<LevelController>(), nullptr);

    const auto* offer = Engine::Assets::Load<LevelBonusItemInfo>("tests/described/offer");
    ASSERT_NE(offer, nullptr);
    // The bonus level comes from the offer's reward and is named nowhere in the catalogue.
    auto bonus = data->GetBonusLevelToIndex(*offer);
    ASSERT_NE(bonus, nullptr);
    // Here the object's name is the description's "name" value, not the path as with the
    // registered templates.
    EXPECT_EQ(bonus->Build(rt).Name(), "Described");
}

}  // namespace
