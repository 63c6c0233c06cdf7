#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"
#include "engine/tweens/Ease.h"

namespace Quillmont::Core::Effects {
class EffectManager;
}

class LevelManager;

// The win of a normal level: confetti bursts while the finished level jumps up and falls away,
// spinning. Listens to the settle stage of the level's end under the name PlayLevelAnimation.
class EffectsSpawner final : public Engine::Component, public Engine::Injectable {
public:
    void Inject(Engine::ServiceContainer& container) override;

    // The level's win moment (listener of the settle stage).
    void PlayLevelAnimation();
    bool IsInAnimation() const { return m_isInAnimation; }

    void SetLevelManager(LevelManager* manager);

    glm::vec3 spawnPos{0.0f, 0.0f, -1.0f};
    float rotAngle = 30.0f;
    std::string particleName = "Confetti";
    float tweenAnimationScale = 1.0f;
    float moveUpDuration = 0.2f;
    float heightUpOffset = 2.0f;
    float depthOffset = -1.5f;
    float animationTimeScale = 1.25f;
    float moveDownDuration = 0.5f;
    float heightDownOffset = 15.0f;
    glm::vec2 widthArea{-2.0f, 2.0f};
    float rotationDuration = 0.75f;
    // (min, max) ranges of the spin in degrees; one is picked per win.
    std::vector<glm::vec2> angles{{140.0f, 220.0f}, {260.0f, 340.0f}};
    Engine::Ease rotationEase = Engine::Ease::InQuad;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static Engine::Task<void> PlayConfetti(Engine::Handle<EffectsSpawner> self);
    glm::vec2 PickAngleRange() const;

    Quillmont::Core::Effects::EffectManager* m_effectManager = nullptr;
    Engine::Handle<LevelManager> m_levelManager;
    Engine::Subscription m_onEndLevel;
    bool m_isInAnimation = false;
};
