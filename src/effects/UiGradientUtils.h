#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

// The geometry of a linear UI gradient: the direction of an angle and the matrix that maps a
// vertex position to its place along the gradient.
class UiGradientUtils {
public:
    struct Matrix2x3 {
        float m00, m01, m02;
        float m10, m11, m12;

        Matrix2x3(float m00, float m01, float m02, float m10, float m11, float m12)
            : m00(m00), m01(m01), m02(m02), m10(m10), m11(m11), m12(m12) {}

        // Note the first row subtracts its y term; the gradient reads only the second component.
        friend glm::vec2 operator*(const Matrix2x3& m, const glm::vec2& v) {
            return {m.m00 * v.x - m.m01 * v.y + m.m02, m.m10 * v.x + m.m11 * v.y + m.m12};
        }
    };

    UiGradientUtils() = delete;

    // (cos a, sin a) for an angle in degrees.
    static glm::vec2 RotationDir(float angle);
    // The direction stretched by the rectangle's height over its width, normalised, so that an
    // angle reads the same on a wide rectangle as on a square.
    static glm::vec2 CompensateAspectRatio(const Engine::UiRect& rect, const glm::vec2& dir);
    // The product's second component is 0.5 at the rectangle's centre and moves along `dir` over
    // the rectangle's normalised coordinates: sin * (u - 0.5) + cos * (w - 0.5) + 0.5.
    static Matrix2x3 LocalPositionMatrix(const Engine::UiRect& rect, const glm::vec2& dir);
};
