/*
 * Drives a list of particle systems through the play, stop and fade calls of EffectPlayer. The
 * list is filled once, by SetParticles or by the first CollectParticles, and is held through
 * handles, so a system destroyed later is skipped. Playing and looping are worked out from the
 * systems on each query, and a fade ends through Stop.
 */
#include "effects/framework/ParticlePlayer.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routines/Routines.h"

namespace Quillmont::Core::Effects {

void ParticlePlayer::SetParticles(std::vector<Engine::ParticleSystem*> particles) {
    m_particles.clear();
    for (Engine::ParticleSystem* system : particles) {
        if (system) m_particles.emplace_back(system);
    }
    // Marks the list as final, even when it is empty, so a later CollectParticles does not add the
    // child systems to it.
    m_collected = true;
    KeepObjectsActive();
}

const std::vector<Engine::Handle<Engine::ParticleSystem>>& ParticlePlayer::Particles() {
    CollectParticles();
    return m_particles;
}

void ParticlePlayer::CollectParticles() {
    if (m_collected) return;
    m_collected = true;
    for (Engine::ParticleSystem* system : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        m_particles.emplace_back(system);
    }
    KeepObjectsActive();
}

void ParticlePlayer::KeepObjectsActive() {
    for (const auto& handle : m_particles) {
        if (Engine::ParticleSystem* system = handle.Get()) {
            // Only Disable is replaced; any other stop action stays as it was set.
            if (system->GetSettings().stopAction == Engine::ParticleStopAction::Disable) {
                system->MutableSettings().stopAction = Engine::ParticleStopAction::None;
            }
        }
    }
}

void ParticlePlayer::OnCreated() {
    CollectParticles();
}

void ParticlePlayer::OnBeforeFirstFrame() {
    // Does nothing if the list is already filled.
    CollectParticles();
}

bool ParticlePlayer::IsPlaying() const {
    for (const auto& handle : m_particles) {
        if (const Engine::ParticleSystem* system = handle.Get(); system && system->IsPlaying()) return true;
    }
    return false;
}

bool ParticlePlayer::IsLooping() const {
    for (const auto& handle : m_particles) {
        if (const Engine::ParticleSystem* system = handle.Get(); system && system->GetSettings().looping) {
            return true;
        }
    }
    return false;
}

void ParticlePlayer::Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
    // Play may come before the creation hooks have run, so the list is filled here as well.
    CollectParticles();
    // The base call gets the parent and placement before any system starts.
    EffectPlayer::Play(parent, position, rotation);
    for (const auto& handle : m_particles) {
        if (Engine::ParticleSystem* system = handle.Get()) system->Play();
    }
}

void ParticlePlayer::Stop() {
    EndFade();
    for (const auto& handle : m_particles) {
        if (Engine::ParticleSystem* system = handle.Get()) system->Stop(true);
    }
    EffectPlayer::Stop();
}

void ParticlePlayer::Fade() {
    EndFade();
    for (const auto& handle : m_particles) {
        if (Engine::ParticleSystem* system = handle.Get()) system->StopEmitting();
    }
    EffectPlayer::Fade();
}

Engine::Routine ParticlePlayer::FadeRoutine() {
    // Live particles run on; the effect ends with the last of them.
    while (IsPlaying()) co_await Engine::Wait::NextFrame();
    // Runs at once if no system was playing when the fade began.
    Stop();
}

}  // namespace Quillmont::Core::Effects
