#pragma once

#include <vector>

#include "effects/framework/EffectPlayer.h"
#include "engine/core/Handle.h"

namespace Engine {
class JsonReader;
class ParticleSystem;
}  // namespace Engine

namespace Quillmont::Core::Effects {

// Plays a group of particle systems as one effect: by default every system on its object and
// below. It reports playing while any system still emits or has live particles, so a one-shot
// burst is handed back to its pool in the first frame after its last particle has died.
class ParticlePlayer final : public EffectPlayer {
public:
    // Template fields: none.
    void Read(Engine::JsonReader& reader) { (void)reader; }

    // Replaces the default list (every system on the object and its children).
    void SetParticles(std::vector<Engine::ParticleSystem*> particles);
    const std::vector<Engine::Handle<Engine::ParticleSystem>>& Particles();

    bool IsPlaying() const override;
    bool IsLooping() const override;

    void Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) override;
    void Stop() override;
    void Fade() override;

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    Engine::Routine FadeRoutine() override;

private:
    void CollectParticles();
    // A system that deactivates its object when done would take the instance from its pool.
    void KeepObjectsActive();

    std::vector<Engine::Handle<Engine::ParticleSystem>> m_particles;
    bool m_collected = false;
};

}  // namespace Quillmont::Core::Effects
