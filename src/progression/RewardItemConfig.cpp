/*
 * Reads one drop table entry, pairing a referenced reward with the weight that the draw adds to
 * its running sum.
 */
#include "progression/RewardItemConfig.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "progression/RewardItemBase.h"

POPFOLD_DATA_ASSET(Quillmont::Core::RewardItemConfig, Quillmont::Core::RewardItemConfig::kTypeName)

namespace Quillmont::Core {

void RewardItemConfig::Read(Engine::JsonReader& reader) {
    // Reset first, so an entry without a reward ends up with none rather than with the pointer
    // from an earlier Read.
    m_rewardItemBase = nullptr;
    if (auto reward = reader.Optional("rewardItemBase")) {
        m_rewardItemBase = Engine::Assets::Reference<::Quillmont::Core::RewardItemBase>(*reward);
    }
    m_weightToDrop = reader.Get<float>("weightToDrop");
}

}  // namespace Quillmont::Core
