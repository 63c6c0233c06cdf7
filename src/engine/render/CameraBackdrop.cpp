#include "engine/render/CameraBackdrop.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::array<glm::vec4, 4> CameraBackdrop::CornerColors() const {
    const float radians = glm::radians(angle);
    const glm::vec2 dir(std::sin(radians), std::cos(radians));
    // The corners furthest along and against the direction take the two colours; the gradient is
    // linear between them, so the quad's bilinear blend of its corners draws it exactly.
    const float reach = 0.5f * (std::abs(dir.x) + std::abs(dir.y));
    std::array<glm::vec4, 4> colors;
    const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const float along = glm::dot(corners[i] - glm::vec2(0.5f), dir);
        const float t = reach > 0.0f ? std::clamp(0.5f + 0.5f * along / reach, 0.0f, 1.0f) : 0.5f;
        colors[i] = glm::mix(from, to, t);
    }
    return colors;
}

}  // namespace Engine
