#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace Engine {

// What a camera draws behind everything, before the 3D pass, in place of its plain background
// colour: a linear gradient over the whole viewport, multiplied into a picture covering it when
// one is given. Angle 0 runs from `from` at the bottom to `to` at the top, 90 from the left to the
// right, in the viewport's own proportions (the UI gradient's convention).
struct CameraBackdrop {
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};
    float angle = 0.0f;
    TexturePtr picture;

    // The gradient's colours at the viewport's corners, in the UV order a quad's corner colours
    // take: (0,0), (0,1), (1,1), (1,0).
    std::array<glm::vec4, 4> CornerColors() const;

    bool operator==(const CameraBackdrop&) const = default;
};

}  // namespace Engine
