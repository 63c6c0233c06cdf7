#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

namespace Engine {
class BoxCollider;
class MeshRenderer;
}  // namespace Engine

// One cell of a piece's target zone: a hit box on the table under part of the piece's footprint,
// and whatever draws that part of the outline. The box stays off until the piece is picked up, so
// a ray from a held piece along +z can only ever land on the held piece's own cells.
class ZoneItem final : public Engine::Component {
public:
    // Authoring: gives the cell its two looks, finds its box collider and every mesh renderer in
    // its sub-tree, and switches the box off.
    void Init(Engine::MaterialPtr on, Engine::MaterialPtr off);

    // The hit box off / on.
    void HideCollider();
    void ShowCollider();
    // Every renderer of the cell off / on.
    void HideItem();
    void ShowItem();
    // The look while the held piece is over its own zone (m_matOn), and otherwise (m_matOff).
    void SetColorSelectSpriteRenderer();
    void SetColorDeSelectSpriteRenderer();
    void SetColorMaterial(const Engine::MaterialPtr& material);

    Engine::BoxCollider* BoxCollider() const { return m_boxCollider.Get(); }
    const std::vector<Engine::Handle<Engine::MeshRenderer>>& MeshRenderers() const { return m_meshRenderer; }
    const Engine::MaterialPtr& MatOn() const { return m_matOn; }
    const Engine::MaterialPtr& MatOff() const { return m_matOff; }

private:
    void SetCollider(bool enabled);
    void SetRenderers(bool enabled);

    Engine::Handle<Engine::BoxCollider> m_boxCollider;
    std::vector<Engine::Handle<Engine::MeshRenderer>> m_meshRenderer;
    Engine::MaterialPtr m_matOn;
    Engine::MaterialPtr m_matOff;
};
