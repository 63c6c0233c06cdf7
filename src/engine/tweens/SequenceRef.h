#pragma once

#include <memory>

#include "engine/tweens/Sequence.h"
#include "engine/tweens/TweenRef.h"

namespace Engine {

// A TweenRef to a sequence, with the calls that build its timeline. Every call returns the
// SequenceRef so that building and setup chain. Building stops once the sequence starts playing.
class SequenceRef : public TweenRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::shared_ptr<Sequence> sequence) : TweenRef(std::move(sequence)) {}

    SequenceRef& Append(const TweenRef& tween);
    SequenceRef& Join(const TweenRef& tween);
    SequenceRef& Insert(float atTime, const TweenRef& tween);
    SequenceRef& Prepend(const TweenRef& tween);
    SequenceRef& AppendInterval(float seconds);
    SequenceRef& PrependInterval(float seconds);
    SequenceRef& AppendCallback(Tween::Callback fn);
    SequenceRef& InsertCallback(float atTime, Tween::Callback fn);

    SequenceRef& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    SequenceRef& SetEase(AnimationCurve curve);
    SequenceRef& SetDelay(float seconds);
    SequenceRef& SetLoops(int count, LoopType type = LoopType::Restart);
    SequenceRef& SetUnscaled(bool unscaled = true);
    SequenceRef& SetTimeScale(float scale);
    SequenceRef& SetTarget(Handle<Object> target);
    SequenceRef& OnStart(Tween::Callback fn);
    SequenceRef& OnUpdate(Tween::Callback fn);
    SequenceRef& OnComplete(Tween::Callback fn);
    SequenceRef& OnKill(Tween::Callback fn);

    Sequence* Get() const { return static_cast<Sequence*>(TweenRef::Get()); }
};

}  // namespace Engine
