#pragma once

#include <functional>
#include <utility>

#include "engine/tweens/EndpointTween.h"
#include "engine/tweens/Tween.h"

namespace Engine {

// Tweens one value read and written through accessors. The start value is read when the tween
// starts (after its delay), so chained tweens pick up where the previous one left the value.
template <class T>
class ValueTween final : public EndpointTween<T> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // `binding` is the object the accessors reach into; once it is destroyed the tween dies silently
    // without calling them.
    ValueTween(Getter get, Setter set, T end, float duration, Handle<Object> binding = {})
        : EndpointTween<T>(end, duration), m_get(std::move(get)), m_set(std::move(set)) {
        this->SetBinding(std::move(binding));
    }

protected:
    void CaptureStart() override {
        if (m_get) this->CaptureFrom(m_get());
    }

    void ApplyFraction(float fraction, int increments) override {
        if (m_set) m_set(this->ValueAt(fraction, increments));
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
};

}  // namespace Engine
