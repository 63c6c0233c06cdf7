#pragma once

#include <vector>

#include "effects/framework/EffectPlayer.h"
#include "engine/core/Handle.h"

namespace Engine {
class JsonReader;
}

namespace Quillmont::Core::Effects {

// Plays several players as one effect: by default the players on its direct children. The
// children keep their own place under the composite, so a pooled composite comes back whole.
class CompositePlayer final : public EffectPlayer {
public:
    // Template fields: none.
    void Read(Engine::JsonReader& reader) { (void)reader; }

    // Replaces the default list; the composite itself is never one of them.
    void SetEffects(std::vector<EffectPlayer*> effects);
    const std::vector<Engine::Handle<EffectPlayer>>& PlayerEffects();

    bool IsPlaying() const override;
    bool IsLooping() const override;

    void Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) override;
    void Stop() override;
    void Fade() override;

protected:
    void OnCreated() override;
    Engine::Routine FadeRoutine() override;

private:
    void CollectEffects();

    std::vector<Engine::Handle<EffectPlayer>> m_effects;
    bool m_collected = false;
};

}  // namespace Quillmont::Core::Effects
