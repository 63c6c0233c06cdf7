/*
 * Builds two kinds of tween: one grows targets from nothing while they fly to their places, the
 * other swells, dips and settles a single target. Both use sequences of their own, so several can
 * run side by side. Each landing then hands over to the shared drop wobble of JellyAnimation,
 * where a later landing completes the wobble before it.
 */
#include "gameplay/LevelAnimation.h"

#include <memory>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/JellyAnimation.h"

namespace {

constexpr float kGrowTime = 0.3f;
// Must not be shorter than kGrowTime: the wobble started on landing takes the scale of that moment
// as its rest scale.
constexpr float kMinFlyTime = 0.3f;
constexpr float kMaxFlyTime = 0.6f;
// Pieces come in from behind their place, away from the camera: a world offset, so that pieces
// under a turned-over turntable do not swell out towards the player.
constexpr glm::vec3 kGrowOffset{0.0f, 0.0f, 0.5f};

constexpr float kSwell = 1.05f;
constexpr float kDip = 0.975f;
constexpr float kSquashStepTime = 0.1f;
constexpr float kSquashSettleTime = 0.3f;

Engine::TweenRef Linear(Engine::TweenRef tween) {
    tween.SetEase(Engine::Ease::Linear);
    return tween;
}

void AppendUniformAxes(Engine::SequenceRef& sequence, Engine::Transform& target, float end, float duration) {
    sequence.Append(Linear(Engine::Tweens::LocalScaleY(target, end, duration)))
        .Join(Linear(Engine::Tweens::LocalScaleZ(target, end, duration)))
        .Join(Linear(Engine::Tweens::LocalScaleX(target, end, duration)));
}

}  // namespace

std::vector<Engine::SequenceRef> LevelAnimation::TweenLevelGenerateLevelAnimation(
    std::span<Engine::Transform* const> targets, float delay) {
    std::vector<Engine::SequenceRef> sequences;
    sequences.reserve(targets.size());
    for (Engine::Transform* target : targets) {
        if (!target) {
            // An empty entry keeps the results in step with the input, so result i belongs to
            // target i.
            sequences.emplace_back();
            continue;
        }
        // The current pose is taken as the final one and then overwritten, so targets must already
        // stand at their places on entry. The offset and the zero scale apply at once, which keeps
        // a piece unseen during the delay.
        const glm::vec3 position = target->LocalPosition();
        const glm::vec3 scale = target->LocalScale();
        const Engine::Transform* parent = target->Parent();
        target->SetLocalPosition(position +
                                 (parent ? parent->InverseTransformVector(kGrowOffset) : kGrowOffset));
        target->SetLocalScale(glm::vec3(0.0f));

        Engine::TweenRef fly =
            Engine::Tweens::LocalPosition(*target, position, Engine::Random::Range(kMinFlyTime, kMaxFlyTime));
        fly.SetEase(Engine::Ease::InCubic);
        const Engine::Handle<Engine::Transform> handle(target);
        fly.OnComplete([handle, scale] {
            if (Engine::Transform* t = handle.Get())
                JellyAnimation::TweenJellyFallAnimation(*t, JellyAnimation::RestoreScale(*t, scale));
        });

        Engine::SequenceRef sequence = Engine::Tweens::CreateSequence();
        sequence.Append(Linear(Engine::Tweens::LocalScale(*target, scale, kGrowTime))).Join(fly);
        if (delay > 0.0f) sequence.SetDelay(delay);
        sequences.push_back(std::move(sequence));
    }
    return sequences;
}

Engine::SequenceRef LevelAnimation::TweenLevelCollectAnimation(Engine::Transform& target,
                                                               CompleteCallback onComplete) {
    // Read before the tweens move anything, since the steps aim at absolute scales (1.05, 0.975,
    // 1) and completion puts the target back at this one.
    const glm::vec3 rest = target.LocalScale();
    Engine::SequenceRef sequence = Engine::Tweens::CreateSequence();
    AppendUniformAxes(sequence, target, kSwell, kSquashStepTime);
    AppendUniformAxes(sequence, target, kDip, kSquashStepTime);
    sequence.Append(Linear(Engine::Tweens::LocalScale(target, glm::vec3(1.0f), kSquashSettleTime)));

    JellyAnimation::EndAtRestScale(sequence, target, rest, std::move(onComplete));
    return sequence;
}
