#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/services/Injectable.h"

namespace Quillmont::Core::Effects {
class EffectManager;
class EffectPlayer;
}  // namespace Quillmont::Core::Effects

namespace Engine {
class GameObject;
}

class LevelBonusItemInfo;
class UIGradient;
struct BonusPanelData;

// The look of a bonus level: the table gives way to a cycling gradient with the offer's
// background effect, and every popped bubble plays the offer's pop effect; all back to normal
// when the level after it is built.
class BonusLevelEffects final : public Engine::Component, public Engine::Injectable {
public:
    void Inject(Engine::ServiceContainer& container) override;

    // Any of them may be none: the look then changes only in what is there.
    void Setup(Engine::GameObject* background, Engine::GameObject* gradientCanvas, UIGradient* gradientImage);

    void OnStartBonusLevel(const BonusPanelData& data);
    void OnEndBonusLevel();
    void OnPopIt(Engine::Transform& pop);

    const LevelBonusItemInfo* BonusLevel() const { return m_levelBonusItemInfo; }
    bool HasBackgroundEffect() const { return static_cast<bool>(m_effect); }

    glm::vec3 backgroundEffectPosition{0.0f, 0.0f, 28.42f};

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Quillmont::Core::Effects::EffectManager* m_effectManager = nullptr;
    Engine::Handle<Engine::GameObject> m_background;
    Engine::Handle<Engine::GameObject> m_gradientCanvas;
    Engine::Handle<UIGradient> m_gradientImage;
    const LevelBonusItemInfo* m_levelBonusItemInfo = nullptr;
    Engine::Handle<Quillmont::Core::Effects::EffectPlayer> m_effect;
    Engine::Subscription m_onStart;
    Engine::Subscription m_onEnd;
    Engine::Subscription m_onPop;
};
