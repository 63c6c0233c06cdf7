#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Handle<Graphic> graphic;
    // The root canvas the graphic is drawn in.
    Handle<Canvas> canvas;
    glm::vec2 screenPosition{0.0f};
    // Where the point falls in the graphic's rectangle space (its pivot is the origin).
    glm::vec2 localPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    // Depth along the camera's forward axis for a camera canvas; 0 for an overlay.
    float distance = 0.0f;
    int sortingOrder = 0;
    // The graphic's place in its canvas's draw order; higher draws later, on top.
    int depth = 0;

    // The hit graphic's object; null when the result is empty or the graphic is gone.
    GameObject* Object() const;
    bool Valid() const { return graphic.Get() != nullptr; }
};

}  // namespace Engine
