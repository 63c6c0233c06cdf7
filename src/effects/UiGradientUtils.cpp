/*
 * Builds what a gradient needs to turn a vertex position into a blend factor: a direction, its
 * aspect correction and the matrix.
 */
#include "effects/UiGradientUtils.h"

#include <cmath>

glm::vec2 UiGradientUtils::RotationDir(float angle) {
    const float radians = angle * 0.017453292f;
    return {std::cos(radians), std::sin(radians)};
}

glm::vec2 UiGradientUtils::CompensateAspectRatio(const Engine::UiRect& rect, const glm::vec2& dir) {
    return glm::normalize(glm::vec2(dir.x * rect.height / rect.width, dir.y));
}

UiGradientUtils::Matrix2x3 UiGradientUtils::LocalPositionMatrix(const Engine::UiRect& rect,
                                                                const glm::vec2& dir) {
    const float cos = dir.x;
    const float sin = dir.y;
    const float c = 0.5f;
    const float ax = rect.x / rect.width + c;
    const float ay = rect.y / rect.height + c;
    const float m00 = cos / rect.width;
    const float m01 = sin / rect.height;
    const float m02 = -(ax * cos - ay * sin - c);
    const float m10 = sin / rect.width;
    const float m11 = cos / rect.height;
    // For a rectangle at (-50, -20) sized 100 x 40 and direction (1, 0) this is 0.5, so y = -20
    // maps to 0 and y = 20 to 1.
    const float m12 = -(ax * sin + ay * cos - c);
    return {m00, m01, m02, m10, m11, m12};
}
