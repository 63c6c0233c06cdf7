#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/services/Injectable.h"

namespace Engine {
class Transform;
}

namespace Quillmont::Core::Effects {

class EffectPlayer;
class Effects;

// What the game calls to play a named effect: PlayEffect("Pulse", icon, {}, {}). One shared
// instance per container; it takes the Effects registry by injection and makes its start-up
// instances right after.
class EffectManager : public Engine::Injectable {
public:
    void Inject(Engine::ServiceContainer& container) override;
    void OnAfterInjection() override { Init(); }

    // For a manager made by hand (tests, tools).
    void SetEffects(Effects* effects);
    Effects* GetEffects() const;

    void Init();
    // The playing instance, or null when the effect cannot be played (or no registry is there).
    // A rotation of all zeros means none.
    EffectPlayer* PlayEffect(std::string_view name, Engine::Transform* parent = nullptr,
                             const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    void StopAllActiveEffects();

private:
    Engine::Handle<Effects> m_effects;
};

}  // namespace Quillmont::Core::Effects
