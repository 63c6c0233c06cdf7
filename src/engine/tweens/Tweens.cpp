/*
 * Builds tweens and sequences in pooled storage, registers them with the TweenManager and returns
 * a ref for chaining setup or killing. Transform functions pair a property struct with Whole or
 * Axis and end in OnTransform; accessor-based ones go through To into Make. The manager and the
 * returned ref share ownership, so dropping the ref does not stop the animation. No value moves
 * during creation: the start value is taken on a later step, once setup calls have been chained
 * and the delay is over. Creation needs a current Runtime, while both KillAll functions return 0
 * without one.
 */
#include "engine/tweens/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"

#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/tweens/Sequence.h"
#include "engine/tweens/TransformTween.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/TweenPool.h"
#include "engine/tweens/ValueTween.h"

namespace Engine::Tweens {

namespace {

TweenManager& Manager() {
    return Runtime::Current().Module<TweenManager>();
}

template <class T>
TweenRef Make(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set, const T& end,
              float duration, Handle<Object> target, Handle<Object> binding = {}) {
    // The accessors and the binding are moved in, so they are not usable here afterwards.
    auto tween =
        MakePooledTween<ValueTween<T>>(std::move(get), std::move(set), end, duration, std::move(binding));
    tween->SetTarget(std::move(target));
    // Passes a copy, because the returned ref needs the pointer too. The manager parks the tween
    // in its added list until the next step begins, even when this runs inside a tween callback.
    Manager().Add(tween);
    return TweenRef(std::move(tween));
}

// A tween of one transform property (or one axis of it), targeting the transform. Plain functions
// and the pool: no allocation once the pool has blocks of its size.
template <class T>
TweenRef OnTransform(Transform& transform, typename TransformTween<T>::Getter get,
                     typename TransformTween<T>::Setter set, int axis, const T& end, float duration) {
    auto tween = MakePooledTween<TransformTween<T>>(transform, get, set, axis, end, duration);
    // Besides making the tween findable by KillAll, this records the owner's activation epoch now.
    // A deactivation before the first step therefore also ends the tween.
    tween->SetTarget(Handle<Object>(&transform));
    Manager().Add(tween);
    return TweenRef(std::move(tween));
}

// A whole property, and one axis of a vector property read and written back whole so the other
// axes keep whatever else sets them. Prop has static Get(const Transform&) and Set(Transform&, v).
template <class Prop>
struct Whole {
    using Value = decltype(Prop::Get(std::declval<const Transform&>()));
    // The unused int gives Whole the same signatures as Axis, so both fit the plain function
    // pointers OnTransform takes.
    static Value Get(const Transform& t, int) { return Prop::Get(t); }
    static void Set(Transform& t, const Value& v, int) { Prop::Set(t, v); }
};
template <class Prop>
struct Axis {
    static float Get(const Transform& t, int axis) { return Prop::Get(t)[axis]; }
    static void Set(Transform& t, const float& value, int axis) {
        // The vector is read afresh on each write, not remembered from the start, which lets
        // tweens of different axes overlap. From (0, 0, 0), an X tween writing 5 gives (5, 0, 0);
        // a Y tween then writing 3 reads that and gives (5, 3, 0).
        glm::vec3 v = Prop::Get(t);
        v[axis] = value;
        Prop::Set(t, v);
    }
};

template <class Prop>
TweenRef WholeTween(Transform& transform, const typename Whole<Prop>::Value& end, float duration) {
    using W = Whole<Prop>;
    // The axis 0 is a placeholder that Whole ignores.
    return OnTransform<typename W::Value>(transform, &W::Get, &W::Set, 0, end, duration);
}
template <class Prop>
TweenRef AxisTween(Transform& transform, int axis, float end, float duration) {
    return OnTransform<float>(transform, &Axis<Prop>::Get, &Axis<Prop>::Set, axis, end, duration);
}

// Get in these property structs must return by value: Whole::Value is the decltype of that call,
// so returning a reference would make the tween's value type a reference.
struct LocalPositionProp {
    static glm::vec3 Get(const Transform& t) { return t.LocalPosition(); }
    static void Set(Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }
};
struct PositionProp {
    static glm::vec3 Get(const Transform& t) { return t.Position(); }
    static void Set(Transform& t, const glm::vec3& v) { t.SetPosition(v); }
};
struct LocalScaleProp {
    static glm::vec3 Get(const Transform& t) { return t.LocalScale(); }
    static void Set(Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }
};
// The value type is vec3, not quat, so angles are not reduced to the shortest way: halfway from 0
// to 720 is 360, and the tween makes two full turns.
struct LocalEulerProp {
    static glm::vec3 Get(const Transform& t) { return t.LocalEulerAngles(); }
    static void Set(Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }
};
struct EulerProp {
    static glm::vec3 Get(const Transform& t) { return t.EulerAngles(); }
    static void Set(Transform& t, const glm::vec3& v) { t.SetEulerAngles(v); }
};
// The quat value type brings in the rotation overloads of Blend and Offset instead of the
// componentwise ones.
struct LocalRotationProp {
    static glm::quat Get(const Transform& t) { return t.LocalRotation(); }
    static void Set(Transform& t, const glm::quat& q) { t.SetLocalRotation(q); }
};
struct RotationProp {
    static glm::quat Get(const Transform& t) { return t.Rotation(); }
    static void Set(Transform& t, const glm::quat& q) { t.SetRotation(q); }
};

TweenRef RotationTween(Transform& transform, bool local, const glm::vec3& endDegrees, float duration,
                       RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        // The angles as plain numbers: read once at the start, written whole every step.
        if (local) return WholeTween<LocalEulerProp>(transform, endDegrees, duration);
        return WholeTween<EulerProp>(transform, endDegrees, duration);
    }
    // As a quaternion the end keeps only the final orientation, not the number of turns. Starting
    // at 0 about one axis, an end of 270 turns 90 the other way, and 370 turns just 10. The quat
    // overload takes no mode, so the call does not come back here.
    if (local) return Tweens::LocalRotation(transform, Transform::EulerToQuat(endDegrees), duration);
    return Tweens::Rotation(transform, Transform::EulerToQuat(endDegrees), duration);
}

}  // namespace

TweenRef LocalPosition(Transform& transform, const glm::vec3& end, float duration) {
    return WholeTween<LocalPositionProp>(transform, end, duration);
}
TweenRef LocalPositionX(Transform& transform, float end, float duration) {
    return AxisTween<LocalPositionProp>(transform, 0, end, duration);
}
TweenRef LocalPositionY(Transform& transform, float end, float duration) {
    return AxisTween<LocalPositionProp>(transform, 1, end, duration);
}
TweenRef LocalPositionZ(Transform& transform, float end, float duration) {
    return AxisTween<LocalPositionProp>(transform, 2, end, duration);
}

TweenRef Position(Transform& transform, const glm::vec3& end, float duration) {
    return WholeTween<PositionProp>(transform, end, duration);
}
TweenRef PositionX(Transform& transform, float end, float duration) {
    return AxisTween<PositionProp>(transform, 0, end, duration);
}
TweenRef PositionY(Transform& transform, float end, float duration) {
    return AxisTween<PositionProp>(transform, 1, end, duration);
}
TweenRef PositionZ(Transform& transform, float end, float duration) {
    return AxisTween<PositionProp>(transform, 2, end, duration);
}

TweenRef LocalRotation(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return RotationTween(transform, true, endDegrees, duration, mode);
}
TweenRef LocalRotation(Transform& transform, const glm::quat& end, float duration) {
    // Blend returns the end value untouched at fraction 1, so it has to be unit length before it
    // is stored.
    return WholeTween<LocalRotationProp>(transform, glm::normalize(end), duration);
}
TweenRef Rotation(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return RotationTween(transform, false, endDegrees, duration, mode);
}
TweenRef Rotation(Transform& transform, const glm::quat& end, float duration) {
    return WholeTween<RotationProp>(transform, glm::normalize(end), duration);
}

TweenRef LocalScale(Transform& transform, const glm::vec3& end, float duration) {
    return WholeTween<LocalScaleProp>(transform, end, duration);
}
TweenRef LocalScale(Transform& transform, float uniformEnd, float duration) {
    return LocalScale(transform, glm::vec3(uniformEnd), duration);
}
TweenRef LocalScaleX(Transform& transform, float end, float duration) {
    return AxisTween<LocalScaleProp>(transform, 0, end, duration);
}
TweenRef LocalScaleY(Transform& transform, float end, float duration) {
    return AxisTween<LocalScaleProp>(transform, 1, end, duration);
}
TweenRef LocalScaleZ(Transform& transform, float end, float duration) {
    return AxisTween<LocalScaleProp>(transform, 2, end, duration);
}

// The To overloads pass no binding, so the target is the only object whose destruction ends the
// tween. With an empty target, the caller must keep whatever the accessors touch alive, or kill
// the tween first.
TweenRef To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            Handle<Object> target) {
    return Make<float>(std::move(get), std::move(set), end, duration, std::move(target));
}
TweenRef To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& end,
            float duration, Handle<Object> target) {
    return Make<glm::vec2>(std::move(get), std::move(set), end, duration, std::move(target));
}
TweenRef To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, const glm::vec3& end,
            float duration, Handle<Object> target) {
    return Make<glm::vec3>(std::move(get), std::move(set), end, duration, std::move(target));
}
TweenRef To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& end,
            float duration, Handle<Object> target) {
    return Make<glm::vec4>(std::move(get), std::move(set), end, duration, std::move(target));
}
TweenRef Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& end,
               float duration, Handle<Object> target) {
    return To(std::move(get), std::move(set), end, duration, std::move(target));
}
TweenRef Fade(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              Handle<Object> target) {
    return To(std::move(get), std::move(set), end, duration, std::move(target));
}

TweenRef FieldOfView(Camera& camera, float endDegrees, float duration) {
    // The handle ends the tween if the camera goes, so the captured pointer is never used after.
    Camera* cam = &camera;
    // The float accessors select the float overload of To. As the target, the camera also makes
    // the tween findable by KillAll.
    return To([cam] { return cam->FieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); }, endDegrees,
              duration, Handle<Object>(&camera));
}

// The sequence starts out as a root tween in the manager, as do the tweens later placed in it.
// Once nested, those are skipped by the manager's step and dropped from its list, and the sequence
// drives them. A tween must join before its own first step, since IsFresh requires a clock still
// at zero.
SequenceRef CreateSequence() {
    auto sequence = MakePooledTween<Sequence>();
    Manager().Add(sequence);
    return SequenceRef(std::move(sequence));
}

// Fills the pool by creating tweens of the common kinds and killing them before they step. No
// start value is captured and nothing is written, so the transform keeps its pose.
void Prewarm(Transform& transform, int count) {
    if (count <= 0) return;
    // A sequence that replaces another kills it, so only the few of one frame are alive at once.
    const int sequences = std::min(count, kPrewarmSequences);
    // Counts the refs held in warm, one per scale tween and one per sequence: a count of 10 with 4
    // sequences gives 14. The rotations are reached through their sequence.
    const auto total = static_cast<std::size_t>(count + sequences);
    Manager().Reserve(total);
    // Keeping refs allows exactly these tweens to be killed; KillAll on the transform would also
    // end tweens already running on it.
    std::vector<TweenRef> warm;
    warm.reserve(total);
    for (int i = 0; i < count; ++i) warm.push_back(LocalScale(transform, transform.LocalScale(), 1.0f));
    for (int i = 0; i < sequences; ++i) {
        SequenceRef sequence = CreateSequence();
        // Fast takes the quaternion path, so this warms blocks for quat tweens and sequences,
        // beside the vec3 ones from the scale loop.
        sequence.Append(LocalRotation(transform, glm::vec3(0.0f), 1.0f, RotateMode::Fast))
            .Append(LocalRotation(transform, glm::vec3(0.0f), 1.0f, RotateMode::Fast));
        warm.push_back(sequence);
    }
    // Killed unstepped; their blocks go back to the pool when the manager next drops ended tweens.
    for (TweenRef& tween : warm) tween.Kill();
}

int KillAll(Handle<Object> target, bool complete) {
    Runtime* runtime = Runtime::TryCurrent();
    TweenManager* manager = runtime ? runtime->FindModule<TweenManager>() : nullptr;
    Object* object = target.Get();
    // A null object must not reach the comparison with tween targets, because a tween without a
    // target reads as null too and would match.
    return manager && object ? manager->KillAll(object, complete) : 0;
}

// Callbacks run inside this call. The manager walks its stepped list first and its added list
// second, so a tween started by a callback during the first walk is killed in the second.
int KillAll(bool complete) {
    Runtime* runtime = Runtime::TryCurrent();
    TweenManager* manager = runtime ? runtime->FindModule<TweenManager>() : nullptr;
    return manager ? manager->KillAll(complete) : 0;
}

}  // namespace Engine::Tweens
