#pragma once

#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace Engine {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {

// The particle collect: after a short wait, pulls the live particles of the system on its object
// to an end point, each at its own pace, shrinking them on the way; pays a reward out in parts as
// they arrive (reward / n each, the remainder once all are in) and then completes.
class CollectEffect final : public Engine::Component {
public:
    using Callback = std::function<void()>;
    using PartCallback = std::function<void(int)>;

    void SetEndPointFlying(Engine::Transform* endPoint);
    void SetDelayFlying(float seconds) { m_delayFlying = seconds; }
    void SetSpeedMove(float speed) { m_speedMove = speed; }
    void SetEndSize(float size) { m_endSize = size; }
    void SetEndRotation(float degrees) { m_endRotation = degrees; }
    void SetDelayOnComplete(float seconds) { m_delayOnComplete = seconds; }
    void SetCurvePosition(Engine::AnimationCurve curve) { m_curvePosition = std::move(curve); }
    void SetCurveSize(Engine::AnimationCurve curve) { m_curveSize = std::move(curve); }

    // endPoint none keeps the configured one.
    void MoveItemLerp(int reward, Engine::Transform* endPoint, Callback onComplete, Callback onFirstCompleted,
                      PartCallback onReturnPartItem);
    // Clears the particles and ends the collect; no callback runs.
    void StopEffects();
    bool IsPlaying() const { return m_isPlaying; }

    Engine::ParticleSystem* CurrencyParticle() const;
    Engine::Camera* MainCamera();

private:
    static Engine::Routine Collect(Engine::Handle<CollectEffect> self, int reward, Callback onComplete,
                                   Callback onFirstCompleted, PartCallback onReturnPartItem);

    Engine::Handle<Engine::Transform> m_endPointFlying;
    float m_delayFlying = 0.3f;
    float m_speedMove = 1.0f;
    float m_endSize = 0.0f;
    float m_endRotation = 0.0f;
    float m_delayOnComplete = 0.0f;
    Engine::AnimationCurve m_curvePosition = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve m_curveSize = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<Engine::Particle> m_particles;
    Engine::Handle<Engine::Camera> m_camera;
    Engine::RoutineHandle m_routine;
    bool m_isPlaying = false;
};

}  // namespace Quillmont::Core::Effects::CollectEffect
