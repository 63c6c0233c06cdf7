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

// The look of a bonus level: the table gives way to the offer's gradient list, cycled on a
// UIGradient that the main camera's backdrop follows (so it lies behind the toy, drawn before the
// 3D pass), with the offer's background effect, and every popped bubble plays the offer's pop
// effect; all back to normal when the level after it is built.
class BonusLevelEffects final : public Engine::Component, public Engine::Injectable {
public:
    void Inject(Engine::ServiceContainer& container) override;

    // Either may be none: the look then changes only in what is there. The gradient's object is
    // active only during a bonus level.
    void Setup(Engine::GameObject* background, UIGradient* backdropGradient);

    void OnStartBonusLevel(const BonusPanelData& data);
    void OnEndBonusLevel();
    void OnPopIt(Engine::Transform& pop);

    const LevelBonusItemInfo* BonusLevel() const { return m_levelBonusItemInfo; }
    bool HasBackgroundEffect() const { return static_cast<bool>(m_effect); }

    glm::vec3 backgroundEffectPosition{0.0f, 0.0f, 28.42f};

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    Quillmont::Core::Effects::EffectManager* m_effectManager = nullptr;
    Engine::Handle<Engine::GameObject> m_background;
    Engine::Handle<UIGradient> m_backdropGradient;
    const LevelBonusItemInfo* m_levelBonusItemInfo = nullptr;
    Engine::Handle<Quillmont::Core::Effects::EffectPlayer> m_effect;
    Engine::Subscription m_onStart;
    Engine::Subscription m_onEnd;
    Engine::Subscription m_onPop;
};
