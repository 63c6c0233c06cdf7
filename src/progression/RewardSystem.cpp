/*
 * Picks a reward by weight: GetRewardItem draws a number up to the total weight, and ItemForDraw
 * walks the table until the running sum passes it.
 */
#include "progression/RewardSystem.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "progression/RewardItemConfig.h"

namespace Quillmont::Core {

const RewardItemBase* RewardSystem::GetRewardItem() {
    // Must come before TotalWeight, since an override may change the weights that set the range.
    CheckWeights();
    return ItemForDraw(Engine::Random::Range(0.0f, TotalWeight()));
}

float RewardSystem::TotalWeight() const {
    float total = 0;
    for (const RewardItemConfig* config : *m_rewardItemConfigs) {
        if (config) total += config->WeightToDrop();
    }
    return total;
}

const RewardItemBase* RewardSystem::ItemForDraw(float draw) const {
    float sum = 0;
    for (const RewardItemConfig* config : *m_rewardItemConfigs) {
        if (!config) continue;
        sum += config->WeightToDrop();
        // With weights 1 and 3, a draw of 0.5 picks the first entry, 1 the second, and 4 none.
        if (sum > draw) {
            if (config->RewardItemBase()) return config->RewardItemBase();
            break;
        }
    }
    Engine::Log::Warning("!!!!!! Was not current found!!!!!!");
    const Configs& configs = *m_rewardItemConfigs;
    if (configs.empty() || !configs.back()) return nullptr;
    return configs.back()->RewardItemBase();
}

}  // namespace Quillmont::Core
