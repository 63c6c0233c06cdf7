/*
 * Forwards setup and control calls to the shared tween, and does nothing when the ref holds none.
 * The setup calls return the ref they were called on, so a chain adds no owner. A chain begun on a
 * temporary must be copied into a TweenRef before the statement ends, because the returned
 * reference dies with that temporary. Kill and Complete call through a local shared_ptr, the rest
 * straight through the member.
 */
#include "engine/tweens/TweenRef.h"

#include <utility>

namespace Engine {

TweenRef& TweenRef::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (m_tween) m_tween->SetEase(ease, overshootOrAmplitude, period);
    return *this;
}
TweenRef& TweenRef::SetEase(AnimationCurve curve) {
    // The curve was taken by value, so it can be moved on; with an empty ref it is simply dropped.
    if (m_tween) m_tween->SetEase(std::move(curve));
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (m_tween) m_tween->SetDelay(seconds);
    return *this;
}
TweenRef& TweenRef::SetLoops(int count, LoopType type) {
    if (m_tween) m_tween->SetLoops(count, type);
    return *this;
}
TweenRef& TweenRef::SetUnscaled(bool unscaled) {
    if (m_tween) m_tween->SetUnscaled(unscaled);
    return *this;
}
TweenRef& TweenRef::SetTimeScale(float scale) {
    if (m_tween) m_tween->SetTimeScale(scale);
    return *this;
}
TweenRef& TweenRef::SetRelative(bool relative) {
    if (m_tween) m_tween->SetRelative(relative);
    return *this;
}
TweenRef& TweenRef::SetFrom(bool from) {
    if (m_tween) m_tween->SetFrom(from);
    return *this;
}
TweenRef& TweenRef::SetTarget(Handle<Object> target) {
    if (m_tween) m_tween->SetTarget(std::move(target));
    return *this;
}
TweenRef& TweenRef::OnStart(Tween::Callback fn) {
    if (m_tween) m_tween->OnStart(std::move(fn));
    return *this;
}
TweenRef& TweenRef::OnUpdate(Tween::Callback fn) {
    if (m_tween) m_tween->OnUpdate(std::move(fn));
    return *this;
}
TweenRef& TweenRef::OnComplete(Tween::Callback fn) {
    if (m_tween) m_tween->OnComplete(std::move(fn));
    return *this;
}
TweenRef& TweenRef::OnKill(Tween::Callback fn) {
    if (m_tween) m_tween->OnKill(std::move(fn));
    return *this;
}

void TweenRef::Kill(bool complete) const {
    // Held for the call: the tween's own callbacks may drop the last other reference.
    if (auto tween = m_tween) tween->Kill(complete);
}
void TweenRef::Complete() const {
    // The same local copy as in Kill: a callback that resets this ref must not free the tween
    // while its own method is still running.
    if (auto tween = m_tween) tween->Complete();
}
void TweenRef::Pause() const {
    if (m_tween) m_tween->Pause();
}
void TweenRef::Play() const {
    if (m_tween) m_tween->Play();
}

}  // namespace Engine
