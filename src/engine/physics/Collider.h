#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;

// A shape that rays and triggers can find. It is in the collision world exactly while it is
// enabled on an active object (and has a shape): OnEnabled adds it, OnDisabled, OnDestroyed and
// the destructor take it out, so no query ever reaches a deleted or inactive object.
//
// The pose follows the object's world transform, scale included; the world re-reads it before
// every query and physics step, so moves made by tweens or drags are always seen.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger is skipped by raycasts unless asked for, and reports overlaps to TriggerListeners.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // In the collision world now.
    bool InWorld() const { return m_world != nullptr; }

protected:
    Collider();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // The current shape, or nullptr while there is none (such a collider stays out of the world).
    virtual btCollisionShape* Shape() = 0;
    // Resizes the shape in place for the object's world scale (each axis positive).
    virtual void ApplyScale(const glm::vec3& worldScale) = 0;
    // Where the shape's centre sits in the object's local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }

    // The shape's dimensions changed: the next sync resizes it.
    void MarkShapeDirty();
    // Shape() now returns another object (or none): rejoin the world with it.
    void ShapeReplaced();
    // Derived destructors call this first, while their shape still exists.
    void LeaveWorld();

private:
    friend class PhysicsWorld;

    void JoinWorld();
    // Sizes the shape and places the collision object for the given world matrix of the object.
    void ApplyPose(const glm::mat4& localToWorld);

    std::unique_ptr<btCollisionObject> m_object;
    PhysicsWorld* m_world = nullptr;  // set while in the world; the world clears it when it goes
    std::size_t m_slot = 0;           // index in the world's collider list
    std::uint64_t m_id;               // unique for the process; names trigger pairs
    bool m_wantsWorld = false;        // between OnEnabled and OnDisabled
    bool m_isTrigger = false;
};

}  // namespace Engine
