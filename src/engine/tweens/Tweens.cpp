#include "engine/tweens/Tweens.h"

#include "engine/render/Camera.h"

#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/tweens/Sequence.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/ValueTween.h"

namespace Engine::Tweens {

namespace {

TweenManager& Manager() {
    return Runtime::Current().Module<TweenManager>();
}

template <class T>
TweenRef Make(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set, const T& end,
              float duration, Handle<Object> target, Handle<Object> binding = {}) {
    auto tween =
        std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration, std::move(binding));
    tween->SetTarget(std::move(target));
    Manager().Add(tween);
    return TweenRef(std::move(tween));
}

// A tween of one transform property. Every access goes through the handle; the tween checks the
// handle before each step, so the fallbacks here only matter if that ever changes.
template <class T, class Get, class Set>
TweenRef OnTransform(Transform& transform, Get get, Set set, const T& end, float duration) {
    Handle<Transform> handle(transform);
    return Make<T>(
        [handle, get]() -> T {
            const Transform* t = handle.Get();
            return t ? T(get(*t)) : T{};
        },
        [handle, set](T value) {
            if (Transform* t = handle.Get()) set(*t, value);
        },
        end, duration, handle, handle);
}

// One axis of a vector property, read and written back whole so the other axes keep whatever
// else sets them.
template <class Get, class Set>
TweenRef OnAxis(Transform& transform, Get get, Set set, int axis, float end, float duration) {
    return OnTransform<float>(
        transform, [get, axis](const Transform& t) { return glm::vec3(get(t))[axis]; },
        [get, set, axis](Transform& t, float value) {
            glm::vec3 v = get(t);
            v[axis] = value;
            set(t, v);
        },
        end, duration);
}

constexpr auto kGetLocalPosition = [](const Transform& t) { return t.LocalPosition(); };
constexpr auto kSetLocalPosition = [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); };
constexpr auto kGetPosition = [](const Transform& t) { return t.Position(); };
constexpr auto kSetPosition = [](Transform& t, const glm::vec3& v) { t.SetPosition(v); };
constexpr auto kGetLocalScale = [](const Transform& t) { return t.LocalScale(); };
constexpr auto kSetLocalScale = [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); };

TweenRef RotationTween(Transform& transform, bool local, const glm::vec3& endDegrees, float duration,
                       RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        // The angles as plain numbers: read once at the start, written whole every step.
        if (local) {
            return OnTransform<glm::vec3>(
                transform, [](const Transform& t) { return t.LocalEulerAngles(); },
                [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }, endDegrees, duration);
        }
        return OnTransform<glm::vec3>(
            transform, [](const Transform& t) { return t.EulerAngles(); },
            [](Transform& t, const glm::vec3& v) { t.SetEulerAngles(v); }, endDegrees, duration);
    }
    if (local) return Tweens::LocalRotation(transform, Transform::EulerToQuat(endDegrees), duration);
    return Tweens::Rotation(transform, Transform::EulerToQuat(endDegrees), duration);
}

}  // namespace

TweenRef LocalPosition(Transform& transform, const glm::vec3& end, float duration) {
    return OnTransform<glm::vec3>(transform, kGetLocalPosition, kSetLocalPosition, end, duration);
}
TweenRef LocalPositionX(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalPosition, kSetLocalPosition, 0, end, duration);
}
TweenRef LocalPositionY(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalPosition, kSetLocalPosition, 1, end, duration);
}
TweenRef LocalPositionZ(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalPosition, kSetLocalPosition, 2, end, duration);
}

TweenRef Position(Transform& transform, const glm::vec3& end, float duration) {
    return OnTransform<glm::vec3>(transform, kGetPosition, kSetPosition, end, duration);
}
TweenRef PositionX(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetPosition, kSetPosition, 0, end, duration);
}
TweenRef PositionY(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetPosition, kSetPosition, 1, end, duration);
}
TweenRef PositionZ(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetPosition, kSetPosition, 2, end, duration);
}

TweenRef LocalRotation(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return RotationTween(transform, true, endDegrees, duration, mode);
}
TweenRef LocalRotation(Transform& transform, const glm::quat& end, float duration) {
    return OnTransform<glm::quat>(
        transform, [](const Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); }, glm::normalize(end), duration);
}
TweenRef Rotation(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return RotationTween(transform, false, endDegrees, duration, mode);
}
TweenRef Rotation(Transform& transform, const glm::quat& end, float duration) {
    return OnTransform<glm::quat>(
        transform, [](const Transform& t) { return t.Rotation(); },
        [](Transform& t, const glm::quat& q) { t.SetRotation(q); }, glm::normalize(end), duration);
}

TweenRef LocalScale(Transform& transform, const glm::vec3& end, float duration) {
    return OnTransform<glm::vec3>(transform, kGetLocalScale, kSetLocalScale, end, duration);
}
TweenRef LocalScale(Transform& transform, float uniformEnd, float duration) {
    return LocalScale(transform, glm::vec3(uniformEnd), duration);
}
TweenRef LocalScaleX(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalScale, kSetLocalScale, 0, end, duration);
}
TweenRef LocalScaleY(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalScale, kSetLocalScale, 1, end, duration);
}
TweenRef LocalScaleZ(Transform& transform, float end, float duration) {
    return OnAxis(transform, kGetLocalScale, kSetLocalScale, 2, end, duration);
}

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
    return To([cam] { return cam->FieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); }, endDegrees,
              duration, Handle<Object>(&camera));
}

SequenceRef CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    Manager().Add(sequence);
    return SequenceRef(std::move(sequence));
}

int KillAll(Handle<Object> target, bool complete) {
    Runtime* runtime = Runtime::TryCurrent();
    TweenManager* manager = runtime ? runtime->FindModule<TweenManager>() : nullptr;
    Object* object = target.Get();
    return manager && object ? manager->KillAll(object, complete) : 0;
}

int KillAll(bool complete) {
    Runtime* runtime = Runtime::TryCurrent();
    TweenManager* manager = runtime ? runtime->FindModule<TweenManager>() : nullptr;
    return manager ? manager->KillAll(complete) : 0;
}

}  // namespace Engine::Tweens
