#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextColliderId{1};
}  // namespace

Collider::Collider() : m_object(std::make_unique<btCollisionObject>()), m_id(g_nextColliderId++) {}

Collider::~Collider() {
    LeaveWorld();
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    // Bullet keeps a pair cache filtered by this flag; rejoining makes it look at the pairs again.
    const bool wasIn = InWorld();
    LeaveWorld();
    m_isTrigger = trigger;
    if (wasIn) JoinWorld();
}

void Collider::OnEnabled() {
    m_wantsWorld = true;
    JoinWorld();
}

void Collider::OnDisabled() {
    m_wantsWorld = false;
    LeaveWorld();
}

void Collider::OnDestroyed() {
    m_wantsWorld = false;
    LeaveWorld();
}

void Collider::JoinWorld() {
    if (!m_wantsWorld || m_world) return;
    if (!Shape()) return;
    GetRuntime().Module<PhysicsWorld>().Add(*this);
}

void Collider::LeaveWorld() {
    if (m_world) m_world->Remove(*this);
}

void Collider::ShapeReplaced() {
    LeaveWorld();
    JoinWorld();
}

void Collider::MarkShapeDirty() {
    if (m_world) m_world->MarkDirty(*this);
}

void Collider::ApplyPose(const glm::mat4& m) {
    // The length of each axis is that axis' scale, sign dropped; it stays right under a parent
    // scaled along other axes than the child's. (A rotation under a non-uniform scale skews, which
    // no box can follow: that gets the nearest unskewed box.)
    ApplyScale({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const glm::vec3 center = glm::vec3(m * glm::vec4(LocalCenter(), 1.0f));
    const glm::quat q = GetTransform().Rotation();
    m_object->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(center.x, center.y, center.z)));
}

}  // namespace Engine
