/*
 * Gives meshes their identity and derives bounds and normals from the public vertex streams.
 * Direct edits to those streams leave the version alone, so a Recalculate call must follow before
 * caches can notice.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}  // namespace

Mesh::Mesh() : m_id(g_nextMeshId++) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      indices(other.indices),
      m_bounds(other.m_bounds),
      m_id(g_nextMeshId++) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    indices = other.indices;
    m_bounds = other.m_bounds;
    ++m_version;  // same id, new contents: caches rebuild
    return *this;
}

void Mesh::RecalculateBounds() {
    ++m_version;
    if (positions.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real point keeps the origin out of the box.
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    ++m_version;
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product's length is twice the triangle's area, so the plain sum does the
        // weighting: right-angled legs of 1 and 2 add length 2.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex in no triangle sums to zero; dividing would give NaN.
        n = len > 0 ? n / len : glm::vec3(0, 0, -1);
    }
}

}  // namespace Engine
