#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class GameObject;

// What a ray hit. The pointers stay valid until the end of the frame at least (destruction is
// deferred); keep a Handle to hold on to them longer.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit length, facing the ray's origin
    float distance = 0.0f;   // from the ray's origin, in world units
};

}  // namespace Engine
