#include "gameplay/ContainerZone.h"

#include "gameplay/ZoneItem.h"

void ContainerZone::Init(const std::vector<ZoneItem*>& zoneItems) {
    m_zoneItems.assign(zoneItems.begin(), zoneItems.end());
}

void ContainerZone::Init(const Engine::MaterialPtr& on, const Engine::MaterialPtr& off) {
    for (const auto& cell : m_zoneItems) {
        if (ZoneItem* item = cell.Get()) item->Init(on, off);
    }
}

ZoneItem* ContainerZone::GetZoneItemToIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_zoneItems.size())) return nullptr;
    return m_zoneItems[static_cast<std::size_t>(index)].Get();
}
