/*
 * Keeps the renderer listed with the RenderSystem between enabling and disabling.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

Material& MeshRenderer::OwnMaterial() {
    if (!m_ownsCopy) {
        // The copy takes the shared pointer's place, so SharedMaterial() returns it until
        // SetSharedMaterial() is called.
        m_sharedMaterial = m_sharedMaterial ? m_sharedMaterial->Copy() : std::make_shared<Material>();
        m_ownsCopy = true;
    }
    return *m_sharedMaterial;
}

void MeshRenderer::OnEnabled() {
    GetRuntime().Module<RenderSystem>().Add(*this);
}
void MeshRenderer::OnDisabled() {
    GetRuntime().Module<RenderSystem>().Remove(*this);
}

}  // namespace Engine
