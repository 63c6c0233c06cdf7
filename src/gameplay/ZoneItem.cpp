#include "gameplay/ZoneItem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

void ZoneItem::Init(Engine::MaterialPtr on, Engine::MaterialPtr off) {
    m_matOn = std::move(on);
    m_matOff = std::move(off);
    m_boxCollider = GetComponent<Engine::BoxCollider>();
    m_meshRenderer.clear();
    for (Engine::MeshRenderer* renderer : GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        m_meshRenderer.emplace_back(renderer);
    }
    if (Engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(false);
}
