#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"

namespace Quillmont::Core {

class RewardItemConfig;

// A drop table. File: "rewardItemConfigs", an array of RewardItemConfig asset paths in draw order.
class RewardConfig : public Engine::DataAssetOf<RewardConfig> {
public:
    static constexpr const char* kTypeName = "RewardConfig";
    using Configs = std::vector<const RewardItemConfig*>;

    void Read(Engine::JsonReader& reader) override;

    // Lives as long as the asset, so a RewardSystem can keep it.
    const Configs& RewardItemConfigs() const { return m_rewardItemConfigs; }

private:
    // Owned by the asset store.
    Configs m_rewardItemConfigs;
};

}  // namespace Quillmont::Core
