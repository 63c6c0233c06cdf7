#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Queries on the current runtime's collision world. A ray with no limit reaches
// PhysicsWorld::kUnlimitedRayLength; the direction need not be normalised.
class Physics {
public:
    static constexpr float kNoLimit = PhysicsWorld::kNoLimit;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kNoLimit,
                        bool includeTriggers = false);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kNoLimit, bool includeTriggers = false);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kNoLimit,
                                              bool includeTriggers = false);
    // Pushes changed transforms to the collision world now (every query does this itself).
    static void SyncTransforms();

    static PhysicsWorld& World();
};

}  // namespace Engine
