#pragma once

#include <glm/glm.hpp>

namespace Engine {

// Where content sits inside a rectangle: text in its rect, a layout group's children in its
// padded area.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr glm::vec2 AlignmentFactors(Alignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace Engine
