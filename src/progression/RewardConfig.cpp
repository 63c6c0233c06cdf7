/*
 * Fills a drop table with references to reward configurations, kept in file order because the draw
 * walks them in that order.
 */
#include "progression/RewardConfig.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "progression/RewardItemConfig.h"

POPFOLD_DATA_ASSET(Quillmont::Core::RewardConfig, Quillmont::Core::RewardConfig::kTypeName)

namespace Quillmont::Core {

void RewardConfig::Read(Engine::JsonReader& reader) {
    // Cleared first, so a second Read replaces the table instead of appending to it.
    m_rewardItemConfigs.clear();
    for (Engine::JsonReader entry : reader.Field("rewardItemConfigs").Array()) {
        m_rewardItemConfigs.push_back(Engine::Assets::Reference<RewardItemConfig>(entry));
    }
}

}  // namespace Quillmont::Core
