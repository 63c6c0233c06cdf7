/*
 * Lets one chain mix timeline building with general tween setup. Building calls go straight to the
 * Sequence found through Get(), looked up anew on each call, while setup calls go through the
 * TweenRef base. With no sequence behind the reference, a building call changes nothing and the
 * chain still continues.
 */
#include "engine/tweens/SequenceRef.h"

#include <utility>

namespace Engine {

SequenceRef& SequenceRef::Append(const TweenRef& tween) {
    if (Sequence* s = Get()) s->Append(tween.Shared());
    return *this;
}
SequenceRef& SequenceRef::Join(const TweenRef& tween) {
    if (Sequence* s = Get()) s->Join(tween.Shared());
    return *this;
}
SequenceRef& SequenceRef::Insert(float atTime, const TweenRef& tween) {
    if (Sequence* s = Get()) s->Insert(atTime, tween.Shared());
    return *this;
}
SequenceRef& SequenceRef::Prepend(const TweenRef& tween) {
    if (Sequence* s = Get()) s->Prepend(tween.Shared());
    return *this;
}
SequenceRef& SequenceRef::AppendInterval(float seconds) {
    if (Sequence* s = Get()) s->AppendInterval(seconds);
    return *this;
}
SequenceRef& SequenceRef::PrependInterval(float seconds) {
    if (Sequence* s = Get()) s->PrependInterval(seconds);
    return *this;
}
SequenceRef& SequenceRef::AppendCallback(Tween::Callback fn) {
    // The callback arrives by value and is moved on; without a sequence it is simply destroyed on
    // return.
    if (Sequence* s = Get()) s->AppendCallback(std::move(fn));
    return *this;
}
SequenceRef& SequenceRef::InsertCallback(float atTime, Tween::Callback fn) {
    if (Sequence* s = Get()) s->InsertCallback(atTime, std::move(fn));
    return *this;
}

SequenceRef& SequenceRef::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // The qualifier is essential: an unqualified call would pick this overload again and recurse
    // without end.
    TweenRef::SetEase(ease, overshootOrAmplitude, period);
    return *this;
}
SequenceRef& SequenceRef::SetEase(AnimationCurve curve) {
    TweenRef::SetEase(std::move(curve));
    return *this;
}
SequenceRef& SequenceRef::SetDelay(float seconds) {
    TweenRef::SetDelay(seconds);
    return *this;
}
SequenceRef& SequenceRef::SetLoops(int count, LoopType type) {
    // Tween::SetLoops stores any negative count as -1 (endless) and raises 0 to 1, so -5 loops
    // forever and 0 plays once.
    TweenRef::SetLoops(count, type);
    return *this;
}
SequenceRef& SequenceRef::SetUnscaled(bool unscaled) {
    TweenRef::SetUnscaled(unscaled);
    return *this;
}
SequenceRef& SequenceRef::SetTimeScale(float scale) {
    // Tween::SetTimeScale turns negative scales into 0 and non-finite ones into 1.
    TweenRef::SetTimeScale(scale);
    return *this;
}
SequenceRef& SequenceRef::SetTarget(Handle<Object> target) {
    TweenRef::SetTarget(std::move(target));
    return *this;
}
SequenceRef& SequenceRef::OnStart(Tween::Callback fn) {
    TweenRef::OnStart(std::move(fn));
    return *this;
}
SequenceRef& SequenceRef::OnUpdate(Tween::Callback fn) {
    TweenRef::OnUpdate(std::move(fn));
    return *this;
}
SequenceRef& SequenceRef::OnComplete(Tween::Callback fn) {
    // An endless tween has infinite length, so only Kill(true) or Complete() gets it here.
    TweenRef::OnComplete(std::move(fn));
    return *this;
}
SequenceRef& SequenceRef::OnKill(Tween::Callback fn) {
    TweenRef::OnKill(std::move(fn));
    return *this;
}

}  // namespace Engine
