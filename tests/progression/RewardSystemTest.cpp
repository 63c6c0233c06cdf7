/*
 * Checks the weighted draw of RewardSystem. ItemForDraw walks the table adding up weights and
 * picks the first configuration whose running sum exceeds the draw; GetRewardItem calls the
 * CheckWeights hook, makes a random draw within the total and returns the chosen reward. If no sum
 * exceeds the draw, or the chosen entry has no reward, the last entry answers with a warning. The
 * system reads tables of pointers, so a test has to keep both the table and the configurations
 * alive while it draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "progression/RewardItemBase.h"
#include "progression/RewardItemConfig.h"
#include "progression/RewardSystem.h"

namespace Quillmont::Core {
namespace {

constexpr const char* kNotFound = "!!!!!! Was not current found!!!!!!";

// Three rewards told apart by identity, in tables built per test.
class RewardSystemTest : public ::testing::Test {
protected:
    // All three hold the same default content, so the tests compare addresses and not values.
    std::array<RewardItemBase, 3> m_items;

    // The table points at the elements of storage and does not own them; growing or destroying
    // storage afterwards would leave the pointers dangling.
    RewardSystem::Configs Table(std::vector<RewardItemConfig>& storage) {
        RewardSystem::Configs table;
        for (const RewardItemConfig& config : storage) table.push_back(&config);
        return table;
    }
};

TEST_F(RewardSystemTest, DrawLandsOnTheFirstRunningSumAboveIt) {
    // The weights 1, 1, 2 give running sums of 1, 2 and 4. The comparison is strict: 0.999 is
    // below 1 and takes the first item, while 1.0 is not and moves on to the second. A draw of 4.0
    // passes every sum, so the last item answers with the warning.
    std::vector<RewardItemConfig> storage{{&m_items[0], 1}, {&m_items[1], 1}, {&m_items[2], 2}};
    const auto table = Table(storage);
    const RewardSystem system(table);
    struct Case {
        float draw;
        int item;
        bool warns;
    };
    for (const Case& c :
         {Case{0.0f, 0, false}, Case{0.999f, 0, false}, Case{1.0f, 1, false}, Case{1.999f, 1, false},
          Case{2.0f, 2, false}, Case{3.999f, 2, false}, Case{4.0f, 2, true}}) {
        SCOPED_TRACE(c.draw);
        Engine::LogCapture cap;
        EXPECT_EQ(system.ItemForDraw(c.draw), &m_items[c.item]);
        EXPECT_EQ(cap.Contains(Engine::LogLevel::Warning, kNotFound), c.warns);
    }
}

TEST_F(RewardSystemTest, ZeroWeightIsChosenOnlyAsTheLastFallback) {
    {
        // The running sums are 0, 1 and 1. A draw of 0 does not lie below the first sum, so the
        // zero-weight entry is skipped even at the lowest draw.
        std::vector<RewardItemConfig> storage{{&m_items[0], 0}, {&m_items[1], 1}, {&m_items[2], 0}};
        const auto table = Table(storage);
        const RewardSystem system(table);
        EXPECT_EQ(system.ItemForDraw(0.0f), &m_items[1]);
        EXPECT_EQ(system.ItemForDraw(0.5f), &m_items[1]);
        // A draw of the total lands on no configuration: the last one answers, with the warning.
        Engine::LogCapture cap;
        EXPECT_EQ(system.ItemForDraw(1.0f), &m_items[2]);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, kNotFound));
    }
    {
        // All weights zero: every draw is 0, nothing exceeds it.
        std::vector<RewardItemConfig> storage{{&m_items[0], 0}, {&m_items[1], 0}};
        const auto table = Table(storage);
        RewardSystem system(table);
        Engine::LogCapture cap;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(system.GetRewardItem(), &m_items[1]);
        // The warning comes with every failed draw and is not limited to the first.
        EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 20);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, kNotFound));
    }
}

TEST_F(RewardSystemTest, ChosenConfigurationWithoutRewardFallsBackToTheLast) {
    // The sums are 1 and 2, so 0.5 picks the first entry, whose reward is null; the last entry
    // then supplies its own.
    std::vector<RewardItemConfig> storage{{nullptr, 1}, {&m_items[1], 1}};
    const auto table = Table(storage);
    const RewardSystem system(table);
    Engine::LogCapture cap;
    EXPECT_EQ(system.ItemForDraw(0.5f), &m_items[1]);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, kNotFound));

    // With the reward-less one last, the fallback has nothing to give.
    std::vector<RewardItemConfig> reversed{{&m_items[1], 1}, {nullptr, 1}};
    const auto reversedTable = Table(reversed);
    // A draw of 1.5 exceeds the first sum and picks the second entry, which is also the fallback,
    // so callers can get null from a table that is not empty.
    EXPECT_EQ(RewardSystem(reversedTable).ItemForDraw(1.5f), nullptr);
}

TEST_F(RewardSystemTest, EmptyTableGivesNoReward) {
    const RewardSystem::Configs table;
    RewardSystem system(table);
    // With no entries there is no last one to fall back on, so the answer is null.
    EXPECT_EQ(system.GetRewardItem(), nullptr);
}

TEST_F(RewardSystemTest, SeededDrawsFollowTheWeights) {
    std::vector<RewardItemConfig> storage{{&m_items[0], 1}, {&m_items[1], 1}, {&m_items[2], 2}};
    const auto table = Table(storage);
    RewardSystem system(table);
    // A fixed seed makes the run repeatable, so the tolerances below cannot fail by chance from
    // one run to the next.
    Engine::Random::InitState(20240611);
    constexpr int kDraws = 40000;
    std::map<const RewardItemBase*, int> counts;
    Engine::LogCapture cap;
    for (int i = 0; i < kDraws; ++i) ++counts[system.GetRewardItem()];
    EXPECT_EQ(counts.size(), 3u);
    // Weights 1, 1, 2 out of 4 should give about 10000, 10000 and 20000 of the 40000 draws; 0.015
    // allows 600 either way, several times the usual random spread.
    EXPECT_NEAR(counts[&m_items[0]] / double(kDraws), 0.25, 0.015);
    EXPECT_NEAR(counts[&m_items[1]] / double(kDraws), 0.25, 0.015);
    EXPECT_NEAR(counts[&m_items[2]] / double(kDraws), 0.50, 0.015);
}

// The hook runs before the total is taken, so it may change the table it draws from; the table is
// the caller's, not a copy.
class ReweightingSystem : public RewardSystem {
public:
    // Keeps references to the caller's table and storage, so both must outlive this object.
    ReweightingSystem(Configs& table, std::vector<RewardItemConfig>& storage, const RewardItemBase* only)
        : RewardSystem(table), m_table(table), m_storage(storage), m_only(only) {}
    void CheckWeights() override {
        ++calls;
        m_storage.assign({RewardItemConfig{m_only, 1}});
        // Has to follow the change to storage: the old table pointed at two elements, one of which
        // is now gone, and the new pointer must be taken from the storage as it stands.
        m_table.assign({&m_storage.front()});
    }
    int calls = 0;

private:
    Configs& m_table;
    std::vector<RewardItemConfig>& m_storage;
    const RewardItemBase* m_only;
};

TEST_F(RewardSystemTest, CheckWeightsRunsFirstInEveryDraw) {
    std::vector<RewardItemConfig> storage{{&m_items[0], 1}, {&m_items[1], 1}};
    auto table = Table(storage);
    ReweightingSystem system(table, storage, &m_items[2]);
    Engine::Random::InitState(7);
    // The third item is not in the starting table, so getting it on the very first draw shows that
    // the hook ran before the choice.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(system.GetRewardItem(), &m_items[2]);
    // One call per draw, so an override may rely on being asked each time but must also bear being
    // repeated.
    EXPECT_EQ(system.calls, 5);
}

}  // namespace
}  // namespace Quillmont::Core
