/*
 * Registers an enabled caster with ContactShadows and settles whether its shadow comes from a
 * given size or from its MeshRenderer's mesh.
 */
#include "engine/render/ShadowCaster.h"

#include "engine/render/ContactShadows.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

glm::vec2 ShadowCaster::Footprint() const {
    // Both sides must be positive to count as given: (2, 0) still falls through to the mesh
    // bounds.
    if (m_footprint.x > 0 && m_footprint.y > 0) return m_footprint;
    if (auto* r = GetComponent<MeshRenderer>(); r && r->GetMesh())
        return glm::vec2(r->GetMesh()->GetBounds().Size());
    return glm::vec2(1.0f);
}

MeshPtr ShadowCaster::OutlineMesh() const {
    if (m_footprint.x > 0 && m_footprint.y > 0) return nullptr;
    auto* r = GetComponent<MeshRenderer>();
    if (!r || !r->GetMesh() || r->GetMesh()->indices.size() < 3) return nullptr;
    return r->GetMesh();
}

void ShadowCaster::OnEnabled() {
    GetRuntime().Module<ContactShadows>().Add(*this);
}
void ShadowCaster::OnDisabled() {
    GetRuntime().Module<ContactShadows>().Remove(*this);
}

}  // namespace Engine
