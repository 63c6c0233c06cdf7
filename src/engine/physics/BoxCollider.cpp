#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace Engine {

namespace {
// Bullet's usual margin, made smaller for small boxes so that it never exceeds their size.
constexpr float kMaxMargin = 0.04f;
}  // namespace

BoxCollider::BoxCollider() : BoxCollider(glm::vec3(1.0f)) {}

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center)
    : m_center(center), m_size(size), m_shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))) {}

BoxCollider::~BoxCollider() {
    LeaveWorld();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    MarkShapeDirty();
}

btCollisionShape* BoxCollider::Shape() {
    return m_shape.get();
}

void BoxCollider::ApplyScale(const glm::vec3& worldScale) {
    const glm::vec3 half = glm::abs(m_size * worldScale) * 0.5f;
    const float margin = std::min(kMaxMargin, 0.25f * std::min({half.x, half.y, half.z}));
    // The shape stores its size less the margin; the margin goes first so that this stays exact.
    m_shape->setMargin(margin);
    m_shape->setImplicitShapeDimensions(btVector3(half.x, half.y, half.z) -
                                        btVector3(margin, margin, margin));
}

}  // namespace Engine
