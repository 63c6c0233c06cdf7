#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

// The soft silhouette of a mesh seen along its local z: its triangles filled on the local x-y plane
// and the edge blurred, as a white texture whose alpha is the shadow's strength. It covers the
// mesh's bounds plus room for the blur. Enclosed holes are filled: a hole through a sheet is
// usually covered by something seated in it (a dome in its socket), which darkens the table too.
class ShadowMask {
public:
    // `softness` is the blur's standard deviation in the mesh's units; the longer side of the
    // texture has `resolution` texels.
    static ShadowMask Build(const Mesh& mesh, float softness, int resolution = 96);

    const TexturePtr& GetTexture() const { return m_texture; }
    // The rectangle of the local x-y plane the texture spans, UV (0,0) at its minimum corner.
    glm::vec2 Center() const { return m_center; }
    glm::vec2 Size() const { return m_size; }

private:
    TexturePtr m_texture;
    glm::vec2 m_center{0.0f};
    glm::vec2 m_size{1.0f};
};

}  // namespace Engine
