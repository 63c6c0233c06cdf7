#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

class ContainerZone;

// Every target zone of a level, zone i belonging to piece i, and the two looks all their cells
// share.
class LevelZone final : public Engine::Component {
public:
    // Set when the level is authored, before Init.
    void SetMaterials(Engine::MaterialPtr select, Engine::MaterialPtr deselect);
    const Engine::MaterialPtr& MatSelectZone() const { return m_matSelectZone; }
    const Engine::MaterialPtr& MatDeSelectZone() const { return m_matDeSelectZone; }

    // Authoring: takes the zones and gives every cell of each the select and deselect looks.
    void Init(const std::vector<ContainerZone*>& zones);

    const std::vector<Engine::Handle<ContainerZone>>& ContainerZones() const { return m_containerZones; }
    // The zone of piece `index`; none when there is no such zone.
    ContainerZone* GetZoneItemToIndex(int index) const;

private:
    Engine::MaterialPtr m_matSelectZone;
    Engine::MaterialPtr m_matDeSelectZone;
    std::vector<Engine::Handle<ContainerZone>> m_containerZones;
};
