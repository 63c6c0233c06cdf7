#pragma once

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

// One segment of the bonus progress bar: its upper bound on the 0-to-1 scale, the icon shown
// while the value lies in it, and the fill colour at its lower end.
struct ProgressPartData {
    float maxValue = 0.0f;
    Engine::TexturePtr sprite;
    glm::vec4 color{0.0f};
};
