/*
 * Builds short squash, wobble and tilt tweens and keeps at most one running, through the shared
 * sequence in seq. Each Tween method calls Restart, which ends the previous animation through Stop
 * and stores a fresh sequence, then appends its own steps. The drop and home wobbles complete the
 * previous animation and finish through EndAtRestScale; the others only stop it. Callbacks run by
 * that ending may change a scale, so the drop and idle wobbles read the target's scale only after
 * Restart.
 */
#include "gameplay/JellyAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/tweens/Tweens.h"

namespace {

constexpr float kShortWobble = 0.03f;  // how far an axis swings either way
constexpr float kSettleTime = 0.3f;
constexpr float kIdleFirstTime = 0.1f;
constexpr float kInclineTime = 0.3f;
constexpr float kRadiansToDegrees = 57.29577951308232f;

Engine::TweenRef Linear(Engine::TweenRef tween) {
    tween.SetEase(Engine::Ease::Linear);
    return tween;
}

float RandomAround(float centre, float spread) {
    return Engine::Random::Range(centre - spread, centre + spread);
}

// One wobble step: x, y and z together, each to its own end over its own time, with y first so
// that it anchors the step.
void AppendAxes(Engine::SequenceRef& sequence, Engine::Transform& target, const glm::vec3& end,
                const glm::vec3& duration) {
    sequence.Append(Linear(Engine::Tweens::LocalScaleY(target, end.y, duration.y)))
        .Join(Linear(Engine::Tweens::LocalScaleZ(target, end.z, duration.z)))
        .Join(Linear(Engine::Tweens::LocalScaleX(target, end.x, duration.x)));
}

}  // namespace

float JellyAnimation::RandomWeightShort() {
    return Engine::Random::Range(0.95f, 1.05f);
}

float JellyAnimation::RandomWeightShort(float scale) {
    return RandomAround(scale, kShortWobble);
}

float JellyAnimation::RandomWeightLong() {
    return Engine::Random::Range(1.0f, 1.2f);
}

// The bounds are ints, so the upper one is left out: the draw is one of -3, -2, -1, 0, 1 and 2.
float JellyAnimation::RandomRotate() {
    return static_cast<float>(Engine::Random::Range(-3, 3));
}

float JellyAnimation::RandomTimeShort() {
    return Engine::Random::Range(0.1f, 0.2f);
}

float JellyAnimation::RandomTimeLong() {
    return Engine::Random::Range(0.4f, 0.6f);
}

void JellyAnimation::Stop(bool complete) {
    // Ending a wobble runs its callbacks, which may start another jelly animation; that one is
    // ended too, so the caller always starts from nothing running. Bounded in case a callback
    // keeps restarting.
    for (int round = 0; round < 8 && seq.Get().IsActive(); ++round) {
        // A copy, because a callback run by Kill may store a new sequence in seq while this one is
        // still ending.
        const Engine::SequenceRef running = seq.Get();
        running.Kill(complete);
    }
}

Engine::SequenceRef JellyAnimation::Restart(bool completePrevious) {
    Stop(completePrevious);
    // Stored only after Stop, so that a sequence started by an old callback is ended first and not
    // overwritten while it still runs.
    seq.Get() = Engine::Tweens::CreateSequence();
    return seq.Get();
}

void JellyAnimation::Kill() {
    Stop(false);
}

void JellyAnimation::Complete() {
    Stop(true);
}

Engine::SequenceRef JellyAnimation::TweenJellyTakeAnimation(Engine::Transform& target) {
    Engine::SequenceRef sequence = Restart(false);
    const float lo = 1.0f - kShortWobble;
    const float hi = 1.0f + kShortWobble;
    auto weight = [&] { return Engine::Random::Range(lo, hi); };

    // Drawn in the order y, z, x, as the steps name them.
    glm::vec3 end1, time1;
    end1.y = weight();
    end1.z = weight();
    end1.x = weight();
    time1.y = RandomTimeShort();
    time1.z = RandomTimeShort();
    time1.x = RandomTimeShort();
    AppendAxes(sequence, target, end1, time1);

    // y returns to exactly 1 over 0.3 s while z and x swing once more for at most 0.2 s each. The
    // zeros for z and x are filled in below before use.
    glm::vec3 end2(0.0f, 1.0f, 0.0f), time2(0.0f, kSettleTime, 0.0f);
    end2.z = weight();
    time2.z = RandomTimeShort();
    end2.x = weight();
    time2.x = RandomTimeShort();
    AppendAxes(sequence, target, end2, time2);

    sequence.Append(Linear(Engine::Tweens::LocalScale(target, glm::vec3(1.0f), kSettleTime)));
    return sequence;
}

Engine::SequenceRef JellyAnimation::TweenJellyFallAnimation(Engine::Transform& target,
                                                            CompleteCallback onComplete,
                                                            const glm::vec3& localScale) {
    // Completing the previous wobble settles its target first. If that is the same target, the
    // scale read below is the settled one, so repeated drops do not drift.
    Engine::SequenceRef sequence = Restart(true);
    const glm::vec3 rest = localScale == glm::vec3(0.0f) ? target.LocalScale() : localScale;

    glm::vec3 end, time;
    end.y = RandomWeightShort(rest.y);
    time.y = RandomTimeShort();
    end.z = RandomWeightShort(rest.z);
    time.z = RandomTimeShort();
    end.x = RandomWeightShort(rest.x);
    time.x = RandomTimeShort();
    AppendAxes(sequence, target, end, time);
    sequence.Append(Linear(Engine::Tweens::LocalScale(target, rest, kSettleTime)));

    EndAtRestScale(sequence, target, rest, std::move(onComplete));
    return sequence;
}

Engine::SequenceRef JellyAnimation::TweenJellyHomeAnimation(Engine::Transform& target,
                                                            CompleteCallback onComplete,
                                                            const glm::vec3& rest) {
    Engine::SequenceRef sequence = Restart(true);
    struct Step {
        float x, y, seconds;
    };
    // x and y are factors of rest, and z stays at rest: with a rest scale of 2 the first step goes
    // to x 2.28 and y 1.76. With the final settle the steps take 0.08 + 0.11 + 0.1 + 0.12 = 0.41
    // s.
    static constexpr Step kSteps[] = {{1.14f, 0.88f, 0.08f}, {0.92f, 1.08f, 0.11f}, {1.04f, 0.97f, 0.1f}};
    for (const Step& step : kSteps) {
        sequence.Append(
            Engine::Tweens::LocalScale(target, rest * glm::vec3(step.x, step.y, 1.0f), step.seconds)
                .SetEase(Engine::Ease::InOutSine));
    }
    sequence.Append(Engine::Tweens::LocalScale(target, rest, 0.12f).SetEase(Engine::Ease::OutSine));
    EndAtRestScale(sequence, target, rest, std::move(onComplete));
    return sequence;
}

JellyAnimation::CompleteCallback JellyAnimation::RestoreScale(Engine::Transform& target,
                                                              const glm::vec3& rest) {
    // The bool is ignored, so the scale is set on completion and on a stop alike. The handle is
    // looked up when the callback runs, because the target may be gone by then.
    return [handle = Engine::Handle<Engine::Transform>(target), rest](bool) {
        if (Engine::Transform* t = handle.Get()) t->SetLocalScale(rest);
    };
}

// Only completion sets the rest scale here. A stop leaves the scale where the wobble had it,
// unless onComplete puts it back as RestoreScale does. An empty onComplete is allowed.
void JellyAnimation::EndAtRestScale(Engine::SequenceRef& sequence, Engine::Transform& target,
                                    const glm::vec3& rest, CompleteCallback onComplete) {
    // Shared by both callbacks; the sequence drops them when it ends.
    auto callback = std::make_shared<CompleteCallback>(std::move(onComplete));
    const Engine::Handle<Engine::Transform> handle(target);
    sequence
        .OnComplete([handle, rest, callback] {
            // A destroyed target has nothing left to settle: it only hears the end below.
            Engine::Transform* t = handle.Get();
            if (!t) return;
            t->SetLocalScale(rest);
            if (*callback) (*callback)(true);
        })
        .OnKill([callback] {
            if (*callback) (*callback)(false);
        });
}

Engine::SequenceRef JellyAnimation::TweenJellyStayAnimation(Engine::Transform& target) {
    Engine::SequenceRef sequence = Restart(false);
    // Read after Restart, since stopping the previous wobble may run a RestoreScale callback that
    // sets this very scale.
    const glm::vec3 rest = target.LocalScale();

    // y is held at its rest value through both steps, so only z and x wobble.
    glm::vec3 end1(0.0f, rest.y, 0.0f), time1(0.0f, kIdleFirstTime, 0.0f);
    end1.z = RandomWeightShort(rest.z);
    time1.z = RandomTimeShort();
    end1.x = RandomWeightShort(rest.x);
    time1.x = RandomTimeShort();
    AppendAxes(sequence, target, end1, time1);

    glm::vec3 end2(0.0f, rest.y, 0.0f), time2(0.0f, kSettleTime, 0.0f);
    end2.z = RandomWeightShort(rest.z);
    time2.z = RandomTimeShort();
    end2.x = RandomWeightShort(rest.x);
    time2.x = RandomTimeShort();
    AppendAxes(sequence, target, end2, time2);

    sequence.Append(Linear(Engine::Tweens::LocalScale(target, rest, kSettleTime)));
    return sequence;
}

// The angle lies between up and the line from point to the pivot. 0 to 90 degrees maps to an
// amount of 1 to 2 with a negative x tilt, and beyond that 90 to 180 maps to 1 to 2 with a
// positive one. For a pivot at the origin, up (0, 1, 0) and a point at (-1, 1, 0), the angle is
// 135, the amount 1.5 and the result (3, 3, 0).
glm::vec3 JellyAnimation::InclineAngles(const glm::vec3& position, const glm::vec3& up,
                                        const glm::vec3& point) {
    const glm::vec3 away = position - point;
    const float lengths = glm::length(away) * glm::length(up);
    // A pop at the pivot itself has no direction; it counts as straight along the up axis.
    float angle = 0.0f;
    float cosine = 1.0f;
    if (lengths > 1e-12f) {
        // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
        cosine = glm::clamp(glm::dot(away, up) / lengths, -1.0f, 1.0f);
        angle = std::acos(cosine) * kRadiansToDegrees;
    }
    // Beyond 90 degrees exactly when the cosine is negative: a pop level with the pivot always
    // counts as 90, whatever rounding does to the angle.
    const bool beyond = cosine < 0.0f;
    const float amount = (beyond ? std::max(angle, 90.0f) : std::min(angle, 90.0f) + 90.0f) / 90.0f;
    const float sx = beyond ? 1.0f : -1.0f;
    const float sy = point.x < position.x ? 1.0f : -1.0f;
    return {sx * 2.0f * amount, sy * 2.0f * amount, 0.0f};
}

Engine::SequenceRef JellyAnimation::TweenInclineAnimation(Engine::Transform& target,
                                                          const glm::vec3& vector3) {
    const glm::vec3 tilt = InclineAngles(target.Position(), target.Up(), vector3);
    Engine::SequenceRef sequence = Restart(false);
    // The second step goes to local rotation zero, not to the rotation found on entry, so tilts
    // cut short by the next one do not add up. The target's level pose must therefore be local
    // zero.
    sequence
        .Append(Linear(Engine::Tweens::LocalRotation(target, tilt, kInclineTime, Engine::RotateMode::Fast)))
        .Append(Linear(
            Engine::Tweens::LocalRotation(target, glm::vec3(0.0f), kInclineTime, Engine::RotateMode::Fast)));
    return sequence;
}
