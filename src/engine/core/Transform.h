#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// Position, rotation and scale of a game object relative to its parent, and its place among its
// siblings. Axes: +x right, +y up, +z forward (the camera looks along +z).
//
// Euler angles are in degrees and applied z first, then x, then y (rotation = Ry * Rx * Rz);
// reading them back gives each angle in [0, 360).
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Hierarchy
    Transform* Parent() const { return m_parent; }
    // Keeps the world placement by default; pass false to keep the local values instead.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/' ("dummy/Combo").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    // Local placement
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);

    // World placement
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Product of the scales up the chain; exact when no rotation mixes the axes.
    glm::vec3 LossyScale() const;

    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // Grows whenever some transform's world placement may have changed (any transform, any
    // runtime). Caches of world poses compare it to skip re-reading when it has not moved.
    static std::uint64_t WorldChangeCount() { return s_worldChanges; }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class Runtime;
    friend class GameObject;

    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    void SetSceneRecursive(Scene* scene);

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    static inline std::uint64_t s_worldChanges = 0;

    mutable bool m_dirty = true;
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_lossyScale{1.0f};
};

}  // namespace Engine
