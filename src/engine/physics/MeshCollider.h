#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

class btBvhTriangleMeshShape;
class btScaledBvhTriangleMeshShape;

namespace Engine {

// The triangles of a mesh, both faces. The triangle tree is built once per mesh and shared; each
// collider scales it by its object's world scale (sign dropped, so a mirrored object collides as
// the unmirrored mesh). Editing the mesh takes effect at the next SetMesh.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(MeshPtr mesh);
    ~MeshCollider() override;

    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh);

protected:
    btCollisionShape* Shape() override;
    void ApplyScale(const glm::vec3& worldScale) override;

private:
    MeshPtr m_mesh;
    std::shared_ptr<btBvhTriangleMeshShape> m_meshShape;
    std::unique_ptr<btScaledBvhTriangleMeshShape> m_shape;
    bool m_built = false;
};

}  // namespace Engine
