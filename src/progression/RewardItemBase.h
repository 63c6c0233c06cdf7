#pragma once

#include <cstdint>

#include "engine/assets/DataAsset.h"
#include "progression/RewardType.h"

namespace Quillmont::Core {

// One reward: its kind and how many of it. File: "rewardType" ("None", "Soft", "Hard",
// "Special"; None when absent) and "count" (a whole number from 0 to 4294967295; 1 when absent).
class RewardItemBase : public Engine::DataAssetOf<RewardItemBase> {
public:
    static constexpr const char* kTypeName = "RewardItemBase";

    void Read(Engine::JsonReader& reader) override;

    ::Quillmont::Core::RewardType RewardType() const { return m_rewardType; }
    std::uint32_t Count() const { return m_count; }

private:
    ::Quillmont::Core::RewardType m_rewardType = ::Quillmont::Core::RewardType::None;
    std::uint32_t m_count = 1;
};

}  // namespace Quillmont::Core
