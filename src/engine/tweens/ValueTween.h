#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/tweens/Tween.h"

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

// Tweens one value read and written through accessors. The start value is read when the tween
// starts (after its delay), so chained tweens pick up where the previous one left the value.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // `binding` is the object the accessors reach into; once it is destroyed the tween dies silently
    // without calling them.
    ValueTween(Getter get, Setter set, T end, float duration, Handle<Object> binding = {})
        : Tween(duration, Ease::OutQuad), m_get(std::move(get)), m_set(std::move(set)), m_endArg(end) {
        SetBinding(std::move(binding));
    }

    void SetRelative(bool relative) override {
        if (IsActive()) m_relative = relative;
    }
    void SetFrom(bool from) override {
        if (IsActive()) m_from = from;
    }

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

protected:
    void CaptureStart() override {
        if (!m_get) return;
        const T current = m_get();
        const T given = m_relative ? TweenValues::Offset(current, m_endArg) : m_endArg;
        m_start = m_from ? given : current;
        m_end = m_from ? current : given;
    }

    void ApplyFraction(float fraction, int increments) override {
        if (m_set) m_set(TweenValues::Blend(m_start, m_end, fraction, increments));
    }

    void ReleaseResources() override {
        Getter get = std::move(m_get);
        Setter set = std::move(m_set);
        m_get = nullptr;
        m_set = nullptr;
        Tween::ReleaseResources();
    }

private:
    Getter m_get;
    Setter m_set;
    T m_endArg;
    T m_start{};
    T m_end{};
    bool m_relative = false;
    bool m_from = false;
};

}  // namespace Engine
