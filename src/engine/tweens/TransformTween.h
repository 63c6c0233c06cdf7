#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/tweens/EndpointTween.h"
#include "engine/tweens/Tween.h"

namespace Engine {

// Tweens one property of a transform (or one axis of it). It keeps the transform's handle and
// plain functions to read and write the value, with no callable objects that would need the heap:
// together with the tween pool, starting one in a steady game allocates nothing. Every access goes
// through the handle, so a transform destroyed mid-step is never touched.
template <class T>
class TransformTween final : public EndpointTween<T> {
public:
    using Getter = T (*)(const Transform&, int axis);
    using Setter = void (*)(Transform&, const T&, int axis);

    TransformTween(Transform& transform, Getter get, Setter set, int axis, const T& end, float duration)
        : EndpointTween<T>(end, duration), m_transform(transform), m_get(get), m_set(set), m_axis(axis) {
        this->SetBinding(Handle<Object>(m_transform));
    }

protected:
    void CaptureStart() override {
        if (const Transform* t = m_transform.Get()) this->CaptureFrom(m_get(*t, m_axis));
    }

    void ApplyFraction(float fraction, int increments) override {
        if (Transform* t = m_transform.Get()) m_set(*t, this->ValueAt(fraction, increments), m_axis);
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
};

}  // namespace Engine
