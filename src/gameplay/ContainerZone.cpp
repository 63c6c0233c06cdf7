/*
 * Holds handles to the zone's cells and fans each switch out to them through one shared walk. The
 * cells must be handed over before the materials, because the material overload reaches only cells
 * already in the list.
 */
#include "gameplay/ContainerZone.h"

#include "gameplay/ZoneItem.h"

template <class F>
void ContainerZone::ForEachCell(F&& fn) const {
    for (const auto& cell : m_zoneItems) {
        // An empty handle is passed over, so the remaining cells still get the call.
        if (ZoneItem* item = cell.Get()) fn(*item);
    }
}

void ContainerZone::Init(const std::vector<ZoneItem*>& zoneItems) {
    m_zoneItems.assign(zoneItems.begin(), zoneItems.end());
}

void ContainerZone::Init(const Engine::MaterialPtr& on, const Engine::MaterialPtr& off) {
    ForEachCell([&](ZoneItem& item) { item.Init(on, off); });
}

void ContainerZone::HideCollider() {
    ForEachCell([](ZoneItem& item) { item.HideCollider(); });
}

void ContainerZone::ShowCollider() {
    ForEachCell([](ZoneItem& item) { item.ShowCollider(); });
}

void ContainerZone::HideItem() {
    ForEachCell([](ZoneItem& item) { item.HideItem(); });
}

void ContainerZone::ShowItem() {
    ForEachCell([](ZoneItem& item) { item.ShowItem(); });
}

void ContainerZone::SetColorSelectSpriteRenderer() {
    ForEachCell([](ZoneItem& item) { item.SetColorSelectSpriteRenderer(); });
}

void ContainerZone::SetColorDeSelectSpriteRenderer() {
    ForEachCell([](ZoneItem& item) { item.SetColorDeSelectSpriteRenderer(); });
}

ZoneItem* ContainerZone::GetZoneItemToIndex(int index) const {
    // With 3 cells, 0 to 2 pass while -1 and 3 give null; a valid index also gives null when its
    // handle is empty.
    if (index < 0 || index >= static_cast<int>(m_zoneItems.size())) return nullptr;
    return m_zoneItems[static_cast<std::size_t>(index)].Get();
}
