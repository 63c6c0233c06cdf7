#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// A zero scale would divide the ray by zero inside Bullet; this small a mesh is never hit anyway.
constexpr float kMinScale = 1e-6f;
}  // namespace

MeshCollider::MeshCollider(MeshPtr mesh) : m_mesh(std::move(mesh)) {}

MeshCollider::~MeshCollider() {
    LeaveWorld();
}

void MeshCollider::SetMesh(MeshPtr mesh) {
    LeaveWorld();
    m_mesh = std::move(mesh);
    m_shape.reset();
    m_meshShape.reset();
    m_built = false;
    ShapeReplaced();
}

btCollisionShape* MeshCollider::Shape() {
    // Built on first need: the shared tree lives in the runtime's world, out of reach of the
    // constructor.
    if (!m_built) {
        m_built = true;
        m_meshShape = GetRuntime().Module<PhysicsWorld>().MeshShape(m_mesh);
        if (m_meshShape) {
            m_shape = std::make_unique<btScaledBvhTriangleMeshShape>(m_meshShape.get(), btVector3(1, 1, 1));
        }
    }
    return m_shape.get();
}

void MeshCollider::ApplyScale(const glm::vec3& worldScale) {
    if (!m_shape) return;
    const glm::vec3 s = glm::max(worldScale, glm::vec3(kMinScale));
    m_shape->setLocalScaling(btVector3(s.x, s.y, s.z));
}

}  // namespace Engine
