#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

namespace TweenValues {

// Vectors and floats blend along a straight line; whole increments add the change again.
template <class T>
T Blend(const T& start, const T& end, float fraction, int increments) {
    // Exact at the ends, so a finished tween leaves precisely its end value.
    if (increments == 0 && fraction == 0.0f) return start;
    if (increments == 0 && fraction == 1.0f) return end;
    return start + (end - start) * (fraction + static_cast<float>(increments));
}
template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}

// Rotations take the shortest way; an increment applies the whole start-to-end turn once more.
inline glm::quat Blend(const glm::quat& start, const glm::quat& end, float fraction, int increments) {
    if (increments == 0 && fraction == 0.0f) return start;
    if (increments == 0 && fraction == 1.0f) return end;
    glm::quat q = glm::slerp(start, end, fraction);
    if (increments != 0) {
        glm::quat turn = end * glm::inverse(start);
        if (turn.w < 0) turn = -turn;
        const float angle = glm::angle(turn);
        if (angle > 1e-6f) q = glm::angleAxis(angle * static_cast<float>(increments), glm::axis(turn)) * q;
    }
    return glm::normalize(q);
}
// A relative rotation turns about the object's own axes.
inline glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

}  // namespace TweenValues

}  // namespace Engine
