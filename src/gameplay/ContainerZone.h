#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

class ZoneItem;

// The target zone of one piece: the cells that together cover its footprint on the table. Every
// switch is passed on to each cell in order.
class ContainerZone final : public Engine::Component {
public:
    // Authoring: takes the cells, in order.
    void Init(const std::vector<ZoneItem*>& zoneItems);
    // Authoring: gives every cell the two looks (ZoneItem::Init).
    void Init(const Engine::MaterialPtr& on, const Engine::MaterialPtr& off);

    // Cell hit boxes off / on.
    void HideCollider();
    void ShowCollider();
    // Cell renderers off / on.
    void HideItem();
    void ShowItem();
    // The on / off look on every cell.
    void SetColorSelectSpriteRenderer();
    void SetColorDeSelectSpriteRenderer();

    const std::vector<Engine::Handle<ZoneItem>>& ZoneItems() const { return m_zoneItems; }
    // The cell at `index`; none when there is no such cell.
    ZoneItem* GetZoneItemToIndex(int index) const;

private:
    template <class F>
    void ForEachCell(F&& fn) const;

    std::vector<Engine::Handle<ZoneItem>> m_zoneItems;
};
