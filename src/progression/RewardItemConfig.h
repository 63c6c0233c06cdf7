#pragma once

#include "engine/assets/DataAsset.h"

namespace Quillmont::Core {

class RewardItemBase;

// A reward with its relative weight in a drop table. File: "rewardItemBase" (the path of a
// RewardItemBase asset; absent or null for none) and "weightToDrop" (a number; zero and negative
// weights are allowed, the draw decides what they mean).
class RewardItemConfig : public Engine::DataAssetOf<RewardItemConfig> {
public:
    static constexpr const char* kTypeName = "RewardItemConfig";

    RewardItemConfig() = default;
    // For tables built in code.
    RewardItemConfig(const ::Quillmont::Core::RewardItemBase* rewardItemBase, float weightToDrop)
        : m_rewardItemBase(rewardItemBase), m_weightToDrop(weightToDrop) {}

    void Read(Engine::JsonReader& reader) override;

    // None when the configuration names no reward.
    const ::Quillmont::Core::RewardItemBase* RewardItemBase() const { return m_rewardItemBase; }
    float WeightToDrop() const { return m_weightToDrop; }

private:
    // Owned by the asset store, which outlives every drop table.
    const ::Quillmont::Core::RewardItemBase* m_rewardItemBase = nullptr;
    float m_weightToDrop = 0;
};

}  // namespace Quillmont::Core
