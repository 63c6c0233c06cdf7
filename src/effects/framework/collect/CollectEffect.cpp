/*
 * Runs one collect as a coroutine over a copy of the system's particles. MoveItemLerp starts
 * Collect, which waits, copies the live particles into m_particles, then moves that copy each
 * frame and writes it back with SetParticles until all have arrived. Speed, curves, end size and
 * end point are read from the component again on each frame, so setters take effect in mid-flight.
 * StopEffects drops the coroutine, and m_routine holds at most one collect at a time.
 */
#include "effects/framework/collect/CollectEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routines.h"
#include "engine/time/Time.h"

namespace Quillmont::Core::Effects::CollectEffect {

namespace {
// Arrival counts from 0.9 of the way, so a particle is retired just short of the end of its
// curves.
constexpr float kArrived = 0.9f;
}

void CollectEffect::SetEndPointFlying(Engine::Transform* endPoint) {
    m_endPointFlying = endPoint;
}

Engine::ParticleSystem* CollectEffect::CurrencyParticle() const {
    return GetComponent<Engine::ParticleSystem>();
}

Engine::Camera* CollectEffect::MainCamera() {
    if (!m_camera) m_camera = Engine::Camera::Main();
    return m_camera.Get();
}

void CollectEffect::MoveItemLerp(int reward, Engine::Transform* endPoint, Callback onComplete,
                                 Callback onFirstCompleted, PartCallback onReturnPartItem) {
    if (endPoint) m_endPointFlying = endPoint;
    if (Engine::ParticleSystem* system = CurrencyParticle()) system->Play();
    // A collect still running is ended first; otherwise two coroutines would write the same
    // m_particles.
    m_routine.Stop();
    m_routine = Engine::StartRoutine(
        *this, Collect(Engine::Handle<CollectEffect>(this), reward, std::move(onComplete),
                       std::move(onFirstCompleted), std::move(onReturnPartItem)));
}

void CollectEffect::StopEffects() {
    if (Engine::ParticleSystem* system = CurrencyParticle()) system->Stop(true);
    m_routine.Stop();
    m_isPlaying = false;
}

Engine::Routine CollectEffect::Collect(Engine::Handle<CollectEffect> self, int reward, Callback onComplete,
                                       Callback onFirstCompleted, PartCallback onReturnPartItem) {
    self->m_isPlaying = true;
    co_await Engine::Wait::Seconds(self->m_delayFlying);

    Engine::ParticleSystem* system = self->CurrencyParticle();
    std::vector<Engine::Particle>& particles = self->m_particles;
    particles.clear();
    if (system) particles.assign(system->Particles().begin(), system->Particles().end());
    const int n = static_cast<int>(particles.size());
    const bool local =
        system && system->GetSettings().simulationSpace == Engine::ParticleSimulationSpace::Local;
    // Gives the end point in the space the particle positions use, local to the system or world.
    // It falls back to this object's own position when no end point is set or it has gone.
    const auto endPoint = [&self, system, local]() -> glm::vec3 {
        const Engine::Transform* end = self->m_endPointFlying.Get();
        const glm::vec3 world = end ? end->Position() : self->GetTransform().Position();
        return local && system ? system->GetTransform().InverseTransformPoint(world) : world;
    };
    std::vector<glm::vec3> starts(n);
    std::vector<float> lengths(n), progress(n, 0.0f);
    std::vector<bool> arrived(n, false);
    const float baseSize = n > 0 ? particles.front().size : 0.0f;
    const glm::vec3 end0 = endPoint();
    for (int i = 0; i < n; ++i) {
        starts[i] = particles[i].position;
        // The random share gives each particle its own pace: a smaller length means faster
        // progress. The floor keeps the division by lengths[i] valid for a particle that starts on
        // the end point.
        lengths[i] = std::max(glm::distance(starts[i], end0) * Engine::Random::Range(0.6f, 1.0f), 1e-4f);
    }
    // With a reward of 10 and 4 particles each arrival pays 2 and the last call pays the remaining
    // 2. The test avoids a modulo by zero.
    const int remainder = n > 0 ? reward % n : 0;
    int arrivedCount = 0;
    bool first = true;
    while (arrivedCount < n) {
        const glm::vec3 target = endPoint();
        const float dt = Engine::Time::DeltaTime();
        for (int i = 0; i < n; ++i) {
            Engine::Particle& p = particles[i];
            if (progress[i] < kArrived) {
                // At speed 10 and length 5 progress grows by 2 per second, so the particle arrives
                // after about 0.45 seconds.
                progress[i] += dt * self->m_speedMove / lengths[i];
                p.velocity = glm::vec3(0.0f);
                p.position = glm::mix(starts[i], target,
                                      std::clamp(self->m_curvePosition.Evaluate(progress[i]), 0.0f, 1.0f));
                p.size = glm::mix(baseSize, self->m_endSize, self->m_curveSize.Evaluate(progress[i]));
                const float step = self->m_curvePosition.Evaluate(progress[i]) * dt;
                const float delta = self->m_endRotation - p.rotation;
                // Turns towards the end rotation by at most one step; the clamp keeps it from
                // overshooting.
                p.rotation += std::clamp(delta, -std::abs(step), std::abs(step));
            }
            if (progress[i] >= kArrived) {
                // Set again on each frame for those already in, because SetParticles writes the
                // whole array; the arrived flag keeps the payout to once per particle.
                p.remainingLifetime = 0.0f;
                if (!arrived[i]) {
                    arrived[i] = true;
                    ++arrivedCount;
                    if (onReturnPartItem) onReturnPartItem(reward / n);
                    if (first) {
                        first = false;
                        if (onFirstCompleted) onFirstCompleted();
                    }
                }
            }
        }
        if (system) system->SetParticles(particles);
        co_await Engine::Wait::EndOfFrame();
        // The component may have been destroyed during the wait, and particles refers to its
        // member, so this comes before the next pass touches either.
        if (!self) co_return;
    }
    if (onReturnPartItem) onReturnPartItem(remainder);
    if (system) system->Stop(true);
    if (self->m_delayOnComplete > 0.0f) co_await Engine::Wait::Seconds(self->m_delayOnComplete);
    if (onComplete) onComplete();
    self->m_isPlaying = false;
}

}  // namespace Quillmont::Core::Effects::CollectEffect
