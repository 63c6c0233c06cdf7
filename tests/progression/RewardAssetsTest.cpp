/*
 * Checks the reward assets as files: the shipped drop table loads and can be drawn from, sparse
 * files get their defaults, and malformed ones are refused with an error naming file and field. A
 * RewardConfig lists RewardItemConfig entries, which pair a weight with a RewardItemBase, and the
 * list is what a RewardSystem draws from.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "progression/RewardConfig.h"
#include "progression/RewardItemBase.h"
#include "progression/RewardItemConfig.h"
#include "progression/RewardSystem.h"

namespace Quillmont::Core {
namespace {

TEST(RewardAssetsTest, ShippedDropTableLoadsAndDraws) {
    Engine::Runtime rt;
    const RewardConfig* config = Engine::Assets::Load<RewardConfig>("Reward/RewardConfig");
    ASSERT_NE(config, nullptr);
    // A fatal check, since front() on an empty list below would be undefined.
    ASSERT_EQ(config->RewardItemConfigs().size(), 3u);
    const RewardItemConfig* first = config->RewardItemConfigs().front();
    ASSERT_NE(first->RewardItemBase(), nullptr);
    EXPECT_EQ(first->RewardItemBase()->RewardType(), RewardType::Soft);
    EXPECT_EQ(first->RewardItemBase()->Count(), 100u);
    EXPECT_GT(first->WeightToDrop(), 0.0f);

    RewardSystem system(config->RewardItemConfigs());
    // The draws are not seeded, so the test asks for some reward each time and not for a certain
    // one.
    for (int i = 0; i < 50; ++i) EXPECT_NE(system.GetRewardItem(), nullptr);
}

class RewardAssetFilesTest : public ::testing::Test {
protected:
    RewardAssetFilesTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(RewardAssetFilesTest, NewRewardIsOneOfNothing) {
    m_content.Write("r/empty.json", R"({"type": "RewardItemBase"})");
    m_content.Write("r/none.json",
                    R"({"type": "RewardItemConfig", "rewardItemBase": null, "weightToDrop": 0})");
    const RewardItemBase* reward = Engine::Assets::Load<RewardItemBase>("r/empty");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->RewardType(), RewardType::None);
    EXPECT_EQ(reward->Count(), 1u);
    const RewardItemConfig* config = Engine::Assets::Load<RewardItemConfig>("r/none");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->RewardItemBase(), nullptr);
}

TEST_F(RewardAssetFilesTest, MalformedFilesNameTheFileAndField) {
    struct Case {
        const char* path;
        const char* text;
        const char* message;
    };
    // A count of -1 is refused and not wrapped to a large unsigned number, a weight left out is an
    // error because it has no default, and a reference to a missing reward fails the configuration
    // that holds it.
    const Case cases[] = {
        {"bad/type", R"({"type": "RewardItemBase", "rewardType": "Gold"})",
         "content/bad/type.json: rewardType: expected one of \"None\""},
        {"bad/count", R"({"type": "RewardItemBase", "count": -1})",
         "content/bad/count.json: count: expected a whole number from 0 to 4294967295, got -1"},
        {"bad/weight", R"({"type": "RewardItemConfig"})", "content/bad/weight.json: weightToDrop: expected"},
        {"bad/reference", R"({"type": "RewardItemConfig", "rewardItemBase": "r/missing", "weightToDrop": 1})",
         "content/bad/reference.json: rewardItemBase:"},
        {"bad/table", R"({"type": "RewardConfig", "rewardItemConfigs": [12]})",
         "content/bad/table.json: rewardItemConfigs[0]:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_content.Write(std::string(c.path) + ".json", c.text);
        Engine::LogCapture cap;
        // Loading through the base type lets one loop cover three asset types, as the "type" key
        // in the file picks the class.
        EXPECT_EQ(Engine::Assets::Load<Engine::DataAsset>(c.path), nullptr);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
}  // namespace Quillmont::Core
