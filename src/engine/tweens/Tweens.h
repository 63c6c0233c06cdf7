#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/tweens/SequenceRef.h"
#include "engine/tweens/TweenRef.h"

namespace Engine {

class Camera;

// How a rotation tween given Euler angles gets to them.
enum class RotateMode {
    Fast,           // the shortest way round (350 -> 10 degrees turns +20)
    FastBeyond360,  // the Euler angles interpolated as numbers, so 0 -> 720 spins twice
};

// Creating tweens. Each starts playing with the next Tweens phase of the current runtime, with the
// OutQuad ease; chain setup on the returned ref. Transform tweens target their transform and die
// silently when it is destroyed; the generic forms take an optional target for the same.
namespace Tweens {

// Position
TweenRef LocalPosition(Transform& transform, const glm::vec3& end, float duration);
TweenRef LocalPositionX(Transform& transform, float end, float duration);
TweenRef LocalPositionY(Transform& transform, float end, float duration);
TweenRef LocalPositionZ(Transform& transform, float end, float duration);
TweenRef Position(Transform& transform, const glm::vec3& end, float duration);
TweenRef PositionX(Transform& transform, float end, float duration);
TweenRef PositionY(Transform& transform, float end, float duration);
TweenRef PositionZ(Transform& transform, float end, float duration);

// Rotation, to Euler angles in degrees or to a quaternion (always the shortest way)
TweenRef LocalRotation(Transform& transform, const glm::vec3& endDegrees, float duration,
                       RotateMode mode = RotateMode::Fast);
TweenRef LocalRotation(Transform& transform, const glm::quat& end, float duration);
TweenRef Rotation(Transform& transform, const glm::vec3& endDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
TweenRef Rotation(Transform& transform, const glm::quat& end, float duration);

// Scale; the single-axis forms leave the other axes to whoever else sets them
TweenRef LocalScale(Transform& transform, const glm::vec3& end, float duration);
TweenRef LocalScale(Transform& transform, float uniformEnd, float duration);
TweenRef LocalScaleX(Transform& transform, float end, float duration);
TweenRef LocalScaleY(Transform& transform, float end, float duration);
TweenRef LocalScaleZ(Transform& transform, float end, float duration);

// Any value through a getter and a setter. The getter is read once, when the tween starts.
TweenRef To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            Handle<Object> target = {});
TweenRef To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& end,
            float duration, Handle<Object> target = {});
TweenRef To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, const glm::vec3& end,
            float duration, Handle<Object> target = {});
TweenRef To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& end,
            float duration, Handle<Object> target = {});
// An RGBA colour, and an alpha (or any 0..1 amount); graphics wrap these around their own accessors.
TweenRef Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, const glm::vec4& end,
               float duration, Handle<Object> target = {});
// The camera's vertical field of view in degrees.
TweenRef FieldOfView(Camera& camera, float endDegrees, float duration);

TweenRef Fade(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              Handle<Object> target = {});

// An empty sequence to fill; it starts with the next Tweens phase, so fill it right away.
SequenceRef CreateSequence();

// Readies the tween pool and the manager's lists for `count` more transform tweens alive at once,
// and up to kPrewarmSequences sequences of two, so that a burst of that many (a fast swipe over a
// level's bubbles, each popping and settling, each tilting the toy) allocates nothing. Nothing
// moves: the tweens made on the way are killed before they are ever stepped.
inline constexpr int kPrewarmSequences = 16;
void Prewarm(Transform& transform, int count);

// Kills every tween targeting `target`, including ones inside sequences; the number killed.
int KillAll(Handle<Object> target, bool complete = false);
// Kills every tween of the current runtime; the number of (outermost) tweens killed.
int KillAll(bool complete = false);

}  // namespace Tweens

}  // namespace Engine
