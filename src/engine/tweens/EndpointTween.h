#pragma once

#include "engine/tweens/Tween.h"
#include "engine/tweens/TweenValues.h"

namespace Engine {

// What every tween from a start value to an end value shares: the end it was given, the relative
// and from switches, and the endpoints taken when it starts (after its delay), so chained tweens
// pick up where the previous one left the value.
template <class T>
class EndpointTween : public Tween {
public:
    void SetRelative(bool relative) override {
        if (IsActive()) m_relative = relative;
    }
    void SetFrom(bool from) override {
        if (IsActive()) m_from = from;
    }

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

protected:
    EndpointTween(const T& end, float duration) : Tween(duration, Ease::OutQuad), m_endArg(end) {}

    void CaptureFrom(const T& current) {
        const T given = m_relative ? TweenValues::Offset(current, m_endArg) : m_endArg;
        m_start = m_from ? given : current;
        m_end = m_from ? current : given;
    }
    T ValueAt(float fraction, int increments) const {
        return TweenValues::Blend(m_start, m_end, fraction, increments);
    }

private:
    T m_endArg;
    T m_start{};
    T m_end{};
    bool m_relative = false;
    bool m_from = false;
};

}  // namespace Engine
