#pragma once

#include <memory>

#include "engine/tweens/Tween.h"

namespace Engine {

// The game's handle on a tween: cheap to copy, and safe to keep after the tween has ended (it then
// reads as inactive and ignores every call). An empty TweenRef ignores every call too, so a field
// that may or may not hold a running tween can be killed without checking.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::shared_ptr<Tween> tween) : m_tween(std::move(tween)) {}

    // Chainable setup; see Tween for what each does.
    TweenRef& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    TweenRef& SetEase(AnimationCurve curve);
    TweenRef& SetDelay(float seconds);
    TweenRef& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenRef& SetUnscaled(bool unscaled = true);
    TweenRef& SetTimeScale(float scale);
    TweenRef& SetRelative(bool relative = true);
    TweenRef& SetFrom(bool from = true);
    TweenRef& SetTarget(Handle<Object> target);
    TweenRef& OnStart(Tween::Callback fn);
    TweenRef& OnUpdate(Tween::Callback fn);
    TweenRef& OnComplete(Tween::Callback fn);
    TweenRef& OnKill(Tween::Callback fn);

    // Const so that callbacks holding a copy can end their own tween.
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;

    bool IsActive() const { return m_tween && m_tween->IsActive(); }
    bool IsPlaying() const { return m_tween && m_tween->IsPlaying(); }
    bool IsComplete() const { return m_tween && m_tween->IsComplete(); }
    float Elapsed() const { return m_tween ? m_tween->Elapsed() : 0.0f; }
    float Duration() const { return m_tween ? m_tween->Duration() : 0.0f; }
    int CompletedLoops() const { return m_tween ? m_tween->CompletedLoops() : 0; }

    Tween* Get() const { return m_tween.get(); }
    const std::shared_ptr<Tween>& Shared() const { return m_tween; }
    // Holds a tween (which may have ended); see IsActive for whether it still runs.
    explicit operator bool() const { return m_tween != nullptr; }
    void Reset() { m_tween.reset(); }

    bool operator==(const TweenRef& other) const { return m_tween == other.m_tween; }

private:
    std::shared_ptr<Tween> m_tween;
};

}  // namespace Engine
