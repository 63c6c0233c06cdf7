#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Casts a soft contact shadow onto the table plane (see ContactShadows). The shadow follows the
// outline of the object's own mesh; given a footprint size instead (or without a mesh), it is a
// soft rounded square of that size. The higher the object is lifted off the table, the larger,
// softer and further along the light its shadow falls.
class ShadowCaster final : public Component {
public:
    ShadowCaster() = default;
    explicit ShadowCaster(glm::vec2 footprint) : m_footprint(footprint) {}

    // Footprint in the object's local units; zero means "from my MeshRenderer's bounds".
    glm::vec2 Footprint() const;
    void SetFootprint(glm::vec2 size) { m_footprint = size; }
    // The mesh whose outline the shadow takes: my MeshRenderer's, unless a footprint is given or
    // it has no triangles.
    MeshPtr OutlineMesh() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class ContactShadows;
    glm::vec2 m_footprint{0.0f};
    std::size_t m_index = static_cast<std::size_t>(-1);
};

}  // namespace Engine
