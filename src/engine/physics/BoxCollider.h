#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace Engine {

// A box in the object's local space, centred at Center() with edge lengths Size(). It follows the
// object's world scale; a negative scale mirrors the centre but not the box (a box is symmetric).
class BoxCollider final : public Collider {
public:
    BoxCollider();
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    ~BoxCollider() override;

    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size);

protected:
    btCollisionShape* Shape() override;
    void ApplyScale(const glm::vec3& worldScale) override;
    glm::vec3 LocalCenter() const override { return m_center; }

private:
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
    std::unique_ptr<btBoxShape> m_shape;
};

}  // namespace Engine
