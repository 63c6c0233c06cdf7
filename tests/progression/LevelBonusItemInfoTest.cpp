/*
 * Checks that LevelBonusItemInfo records load from JSON, give their texts and paths back, and turn
 * their m_selectLevel path into a level template on request. A broken field makes the load itself
 * fail with an error, whereas a missing template leaves the record usable and shows up when
 * Level() is called. Most tests write their records into the fixture's content folder; the last
 * one reads a shipped record.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "progression/LevelBonusItemInfo.h"

namespace {

// Just the start of the message, so the tests match it without depending on what follows.
constexpr const char* kNoLevel = "No level object in the bonus level ";

class LevelBonusItemInfoTest : public ::testing::Test {
protected:
    // Runs after both members are built, so the runtime exists and the folder has a path by the
    // time the root is switched.
    LevelBonusItemInfoTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(LevelBonusItemInfoTest, NewRecordShowsTheDefaultTitlesAndHasNoLevel) {
    m_content.Write("bonus/new.json", R"({"type": "LevelBonusItemInfo"})");
    const LevelBonusItemInfo* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/new");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TitlePanelName(), "Bonus Level");
    EXPECT_EQ(info->LevelName(), "Bonus Level");
    EXPECT_EQ(info->LevelNameAfterMerge(), "Name After Merger");
    // Effects and the gradient path have no default text, unlike the titles: left out, they come
    // back as empty strings.
    EXPECT_EQ(info->EffectPop(), "");
    EXPECT_EQ(info->EffectBackground(), "");
    EXPECT_EQ(info->GradientConfigPath(), "");

    // Capturing starts after the load, so the error has to come from asking for the level and not
    // from reading the record.
    Engine::LogCapture cap;
    EXPECT_EQ(info->Level(), nullptr);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, kNoLevel));
}

TEST_F(LevelBonusItemInfoTest, LevelIsTheRecordsTemplate) {
    // Puts a template made in code under a path, so the record can name it in m_selectLevel
    // without a level file on disk.
    Engine::Assets::RegisterTemplate("tests/bonus/turntable", [](Engine::Runtime& rt) -> Engine::GameObject& {
        return rt.CreateGameObject("Turntable");
    });
    m_content.Write("bonus/spin.json", R"({
        "type": "LevelBonusItemInfo",
        "m_reward": {"m_levelVariant": "levels/variants/spin", "m_selectLevel": "tests/bonus/turntable"},
        "m_iconBonus": "sprites/spin", "m_gradientConfig": "gradients/spin",
        "m_EffectPop": "PopSparkle", "m_EffectWin": "Confetti", "m_EffectBackground": "Stars",
        "titlePanelName": "Spin It", "levelName": "Spinner", "levelNameAfterMerge": "Rainbow Spinner"
    })");
    const LevelBonusItemInfo* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/spin");
    ASSERT_NE(info, nullptr);
    const auto level = info->Level();
    ASSERT_NE(level, nullptr);
    // Building the template and reading the object's name proves that the registered function is
    // the one behind the record. The m_levelVariant path plays no part in this and is simply
    // handed back below.
    EXPECT_EQ(level->Build(m_rt).Name(), "Turntable");
    EXPECT_EQ(info->LevelVariantPath(), "levels/variants/spin");
    EXPECT_EQ(info->IconBonusPath(), "sprites/spin");
    EXPECT_EQ(info->GradientConfigPath(), "gradients/spin");
    EXPECT_EQ(info->EffectPop(), "PopSparkle");
    EXPECT_EQ(info->EffectWin(), "Confetti");
    EXPECT_EQ(info->EffectBackground(), "Stars");
    EXPECT_EQ(info->TitlePanelName(), "Spin It");
    EXPECT_EQ(info->LevelName(), "Spinner");
    EXPECT_EQ(info->LevelNameAfterMerge(), "Rainbow Spinner");
}

TEST_F(LevelBonusItemInfoTest, TemplateThatCannotBeLoadedIsNoLevel) {
    m_content.Write("bonus/gone.json",
                    R"({"type": "LevelBonusItemInfo", "m_reward": {"m_selectLevel": "levels/none"}})");
    const LevelBonusItemInfo* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/gone");
    // The path is well formed, so the record loads although nothing exists there; the failure is
    // put off until Level() is called.
    ASSERT_NE(info, nullptr);
    Engine::LogCapture cap;
    EXPECT_EQ(info->Level(), nullptr);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, kNoLevel));
}

TEST_F(LevelBonusItemInfoTest, MalformedRecordNamesTheFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The second case differs from a missing template: a path that leaves the content folder is
    // refused while loading, and the message gives the nested field as m_reward.m_selectLevel.
    const Case cases[] = {
        {R"({"type": "LevelBonusItemInfo", "m_reward": "levels/x"})",
         "content/bonus/bad.json: m_reward: expected an object"},
        {R"({"type": "LevelBonusItemInfo", "m_reward": {"m_selectLevel": "../outside"}})",
         "content/bonus/bad.json: m_reward.m_selectLevel: \"../outside\" is not an asset path"},
        {R"({"type": "LevelBonusItemInfo", "titlePanelName": 3})",
         "content/bonus/bad.json: titlePanelName: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Engine::Runtime rt;  // a fresh cache per file version
        Engine::Assets::SetContentRoot(m_content.Root());
        // The cases overwrite one file because their messages all name bonus/bad.json, which is
        // why each needs a runtime of its own.
        m_content.Write("bonus/bad.json", c.text);
        Engine::LogCapture cap;
        EXPECT_EQ(Engine::Assets::Load<LevelBonusItemInfo>("bonus/bad"), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

TEST(LevelBonusItemInfoContentTest, ShippedOfferLoads) {
    Engine::Runtime rt;
    const LevelBonusItemInfo* info = Engine::Assets::Load<LevelBonusItemInfo>("bonus/BonusLevel1");
    ASSERT_NE(info, nullptr);
    // Checks that the texts are present and not what they say, so the shipped wording can change
    // freely.
    EXPECT_FALSE(info->SelectLevelPath().empty());
    EXPECT_FALSE(info->TitlePanelName().empty());
}

}  // namespace
