#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/ValueTween.h"

namespace Engine {

// Tweens one property of a transform (or one axis of it). It keeps the transform's handle and
// plain functions to read and write the value, with no callable objects that would need the heap:
// together with the tween pool, starting one in a steady game allocates nothing. Every access goes
// through the handle, so a transform destroyed mid-step is never touched.
template <class T>
class TransformTween final : public Tween {
public:
    using Getter = T (*)(const Transform&, int axis);
    using Setter = void (*)(Transform&, const T&, int axis);

    TransformTween(Transform& transform, Getter get, Setter set, int axis, const T& end, float duration)
        : Tween(duration, Ease::OutQuad),
          m_transform(transform),
          m_get(get),
          m_set(set),
          m_axis(axis),
          m_endArg(end) {
        SetBinding(Handle<Object>(m_transform));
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
        const Transform* t = m_transform.Get();
        if (!t) return;
        const T current = m_get(*t, m_axis);
        const T given = m_relative ? TweenValues::Offset(current, m_endArg) : m_endArg;
        m_start = m_from ? given : current;
        m_end = m_from ? current : given;
    }

    void ApplyFraction(float fraction, int increments) override {
        if (Transform* t = m_transform.Get())
            m_set(*t, TweenValues::Blend(m_start, m_end, fraction, increments), m_axis);
    }

    void ReleaseResources() override {
        m_transform.Reset();
        Tween::ReleaseResources();
    }

private:
    Handle<Transform> m_transform;
    Getter m_get;
    Setter m_set;
    int m_axis;
    T m_endArg;
    T m_start{};
    T m_end{};
    bool m_relative = false;
    bool m_from = false;
};

}  // namespace Engine
