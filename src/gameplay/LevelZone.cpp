/*
 * Keeps a level's zones as handles and hands both shared materials to each, which is why
 * SetMaterials must run before Init.
 */
#include "gameplay/LevelZone.h"

#include "gameplay/ContainerZone.h"

void LevelZone::SetMaterials(Engine::MaterialPtr select, Engine::MaterialPtr deselect) {
    m_matSelectZone = std::move(select);
    m_matDeSelectZone = std::move(deselect);
}

void LevelZone::Init(const std::vector<ContainerZone*>& zones) {
    m_containerZones.assign(zones.begin(), zones.end());
    for (const auto& zone : m_containerZones) {
        // A handle that yields nothing is skipped but keeps its slot, so later indexes don't
        // shift.
        if (ContainerZone* z = zone.Get()) z->Init(m_matSelectZone, m_matDeSelectZone);
    }
}

ContainerZone* LevelZone::GetZoneItemToIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_containerZones.size())) return nullptr;
    return m_containerZones[static_cast<std::size_t>(index)].Get();
}
