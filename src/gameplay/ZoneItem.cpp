/*
 * Looks up one cell's box collider and mesh renderers once, in Init, then switches them or swaps
 * their material on request. Before Init the handle is empty and the list has no entries, so the
 * show, hide and colour calls change nothing. Handles are resolved at each use, and one that
 * yields null is skipped.
 */
#include "gameplay/ZoneItem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

void ZoneItem::Init(Engine::MaterialPtr on, Engine::MaterialPtr off) {
    m_matOn = std::move(on);
    m_matOff = std::move(off);
    m_boxCollider = GetComponent<Engine::BoxCollider>();
    // Cleared first, so a second Init does not list the same renderers twice.
    m_meshRenderer.clear();
    for (Engine::MeshRenderer* renderer : GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        m_meshRenderer.emplace_back(renderer);
    }
    // Has to follow the collider lookup, because SetCollider works through that handle.
    SetCollider(false);
}

void ZoneItem::HideCollider() {
    SetCollider(false);
}

void ZoneItem::ShowCollider() {
    SetCollider(true);
}

void ZoneItem::HideItem() {
    SetRenderers(false);
}

void ZoneItem::ShowItem() {
    SetRenderers(true);
}

void ZoneItem::SetColorSelectSpriteRenderer() {
    SetColorMaterial(m_matOn);
}

void ZoneItem::SetColorDeSelectSpriteRenderer() {
    SetColorMaterial(m_matOff);
}

void ZoneItem::SetColorMaterial(const Engine::MaterialPtr& material) {
    for (const auto& handle : m_meshRenderer) {
        if (Engine::MeshRenderer* renderer = handle.Get()) renderer->SetSharedMaterial(material);
    }
}

void ZoneItem::SetCollider(bool enabled) {
    if (Engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(enabled);
}

void ZoneItem::SetRenderers(bool enabled) {
    for (const auto& handle : m_meshRenderer) {
        if (Engine::MeshRenderer* renderer = handle.Get()) renderer->SetEnabled(enabled);
    }
}
