/*
 * Forwards static queries to the PhysicsWorld module of whichever runtime is current, looked up on
 * each call and not cached here, so ray limits, trigger filtering and transform syncing all follow
 * that world's rules.
 */
#include "engine/physics/Physics.h"

namespace Engine {

PhysicsWorld& Physics::World() {
    return Runtime::Current().Module<PhysicsWorld>();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool includeTriggers) {
    return World().Raycast(ray, hit, maxDistance, includeTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      bool includeTriggers) {
    return World().Raycast(Ray{origin, direction}, hit, maxDistance, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, bool includeTriggers) {
    return World().RaycastAll(ray, maxDistance, includeTriggers);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace Engine
