#pragma once

#include <vector>

namespace Quillmont::Core {

class RewardItemBase;
class RewardItemConfig;

// A weighted draw over a drop table: each configuration's chance is its weight over the sum of all
// weights. The table is kept, not copied, so it must outlive the system (a RewardConfig's
// RewardItemConfigs() does).
class RewardSystem {
public:
    using Configs = std::vector<const RewardItemConfig*>;

    explicit RewardSystem(const Configs& rewardItemConfigs) : m_rewardItemConfigs(&rewardItemConfigs) {}
    // A temporary table would be gone before the first draw.
    explicit RewardSystem(Configs&&) = delete;
    virtual ~RewardSystem() = default;

    // CheckWeights(), then a draw uniform in [0, total weight] on the shared generator. None only
    // when the table is empty or its fallback entry names no reward.
    const RewardItemBase* GetRewardItem();

    // Runs first in every draw; the place for a derived table to test or adjust its weights.
    virtual void CheckWeights() {}

    // The reward a given draw lands on: the first configuration whose running weight sum exceeds
    // the draw. When none does (a draw equal to the total) or that one names no reward, warns
    // "!!!!!! Was not current found!!!!!!" and gives the last configuration's reward.
    const RewardItemBase* ItemForDraw(float draw) const;

    // Null entries count as weight 0 with no reward.
    float TotalWeight() const;
    const Configs& RewardItemConfigs() const { return *m_rewardItemConfigs; }

private:
    const Configs* m_rewardItemConfigs;
};

}  // namespace Quillmont::Core
