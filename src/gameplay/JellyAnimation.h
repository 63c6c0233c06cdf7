#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/WorldLocal.h"
#include "engine/tweens/SequenceRef.h"

namespace Engine {
class Transform;
}

// The small squashes and tilts that make the toy feel soft. Every jelly animation plays in one
// shared sequence: starting one stops the one before it, so at most one wobbles at a time across
// the whole game. Each call returns that sequence. The sequence belongs to the runtime (the
// world), so a new runtime starts with none.
//
// The callback of the drop wobble hears true when the wobble played to its end and false when its
// sequence ends; a completed wobble therefore reports true and then false, a stopped one only false.
// A target destroyed mid-wobble simply stops moving; its callback then hears only false, when the
// sequence would have ended.
class JellyAnimation {
public:
    using CompleteCallback = std::function<void(bool)>;

    JellyAnimation() = delete;

    // The grab wobble: each axis wobbles about 1, then the target settles at scale 1.
    static Engine::SequenceRef TweenJellyTakeAnimation(Engine::Transform& target);
    // The drop wobble. Completes (rather than just stops) the wobble before it, so that a landing
    // never leaves the previous target off its rest scale. Rest scale `localScale`, or the target's
    // current one for the zero vector; the target ends exactly at it.
    static Engine::SequenceRef TweenJellyFallAnimation(Engine::Transform& target,
                                                       CompleteCallback onComplete = {},
                                                       const glm::vec3& localScale = glm::vec3(0.0f));
    // The wobble of a piece that flew home from a wrong drop: a squash wide, a stretch tall and a
    // smaller squash, big enough to read as "not there" at a glance, then rest scale `rest`. Ends
    // like the drop wobble.
    static Engine::SequenceRef TweenJellyHomeAnimation(Engine::Transform& target, CompleteCallback onComplete,
                                                       const glm::vec3& rest);
    // An idle wobble about the target's current scale.
    static Engine::SequenceRef TweenJellyStayAnimation(Engine::Transform& target);
    // Tilts the target 2 to 4 degrees about its x and y axes towards the world point `vector3`,
    // then levels it again, within 0.6 s.
    static Engine::SequenceRef TweenInclineAnimation(Engine::Transform& target, const glm::vec3& vector3);
    // Stops the running jelly animation where it is, if there is one.
    static void Kill();
    // Plays the running jelly animation to its end at once, if there is one.
    static void Complete();

    // The running (or last) jelly animation; empty before the first.
    static const Engine::SequenceRef& Sequence() { return seq.Get(); }

    static float RandomWeightShort();             // [0.95, 1.05]
    static float RandomWeightShort(float scale);  // [scale - 0.03, scale + 0.03]
    static float RandomWeightLong();              // [1, 1.2]
    static float RandomRotate();                  // a whole number in [-3, 3)
    static float RandomTimeShort();               // [0.1, 0.2]
    static float RandomTimeLong();                // [0.4, 0.6]

    // The tilt for a pop at `point` of a target at `position` whose up axis is `up`, in local Euler
    // degrees: 2 to 4 degrees about x and y.
    static glm::vec3 InclineAngles(const glm::vec3& position, const glm::vec3& up, const glm::vec3& point);

    // A drop wobble's callback that puts a loose piece back at `rest` however its wobble ends: a
    // grab of another piece or a fly-back stops the wobble where it is, and nothing else would
    // ever settle that piece again.
    static CompleteCallback RestoreScale(Engine::Transform& target, const glm::vec3& rest);

    // Ends `sequence` the way every squash and wobble ends: on completion the target is put back at
    // `rest` and `onComplete(true)` runs; on a stop (or a destroyed target) `onComplete(false)`.
    static void EndAtRestScale(Engine::SequenceRef& sequence, Engine::Transform& target,
                               const glm::vec3& rest, CompleteCallback onComplete);

private:
    // Ends the shared sequence (completing it or not) and leaves no jelly animation running.
    static void Stop(bool complete);
    // Stops the shared sequence and stores a fresh one in its place.
    static Engine::SequenceRef Restart(bool completePrevious);

    static inline Engine::WorldLocal<Engine::SequenceRef> seq;
};
