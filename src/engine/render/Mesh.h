#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
};

// Triangle geometry: one vertex stream per attribute and indexed triangles whose front face is the
// side cross(b - a, c - a) points to (the outside). Built once on the CPU; a renderer uploads it on
// first draw.
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    const Bounds& GetBounds() const { return m_bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles, weighted by area.
    void RecalculateNormals();
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    int VertexCount() const { return static_cast<int>(positions.size()); }

    // Unique per mesh, for caches keyed by geometry (GPU buffers, collision shapes).
    std::uint64_t Id() const { return m_id; }
    // Bumped by every Recalculate call; caches rebuild when it changes.
    std::uint32_t Version() const { return m_version; }

    Mesh();
    // A copy is a new mesh: it gets its own id, so caches never confuse it with the original.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

private:
    Bounds m_bounds;
    std::uint64_t m_id;
    std::uint32_t m_version = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace Engine
