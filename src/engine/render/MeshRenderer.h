#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh with a material at its object's transform, while enabled and active.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : m_mesh(std::move(mesh)), m_sharedMaterial(std::move(material)) {}

    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }

    // The material shared with other renderers.
    const MaterialPtr& SharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(MaterialPtr material) {
        m_sharedMaterial = std::move(material);
        m_ownsCopy = false;
    }
    // This renderer's own copy, made from the shared one on first request.
    Material& OwnMaterial();

    // Scale (xy) and offset (zw) applied to the mesh's UVs for this renderer only, so instances of
    // one mesh can each show their own part of a shared texture.
    const glm::vec4& UvTransform() const { return m_uvTransform; }
    void SetUvTransform(const glm::vec4& scaleOffset) { m_uvTransform = scaleOffset; }

    // Drawn after the UI, with the scene's camera and a depth buffer of its own: a world object
    // shown over the HUD (a gem flying into its counter).
    bool DrawnAboveUi() const { return m_aboveUi; }
    void SetDrawnAboveUi(bool on) { m_aboveUi = on; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;
    MeshPtr m_mesh;
    MaterialPtr m_sharedMaterial;
    bool m_ownsCopy = false;
    bool m_aboveUi = false;
    glm::vec4 m_uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
};

}  // namespace Engine
