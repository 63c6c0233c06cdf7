#include "effects/BonusLevelEffects.h"

#include "effects/UIGradient.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/services/ServiceContainer.h"
#include "gameplay/PopItItem.h"
#include "progression/GradientConfig.h"
#include "progression/LevelBonusItemInfo.h"
#include "screens/BonusPanelData.h"
#include "screens/GamePanel.h"

using Quillmont::Core::Effects::EffectManager;
using Quillmont::Core::Effects::EffectPlayer;

void BonusLevelEffects::Inject(Engine::ServiceContainer& container) {
    if (!m_effectManager) m_effectManager = container.TryResolve<EffectManager>();
}

void BonusLevelEffects::Setup(Engine::GameObject* background, Engine::GameObject* gradientCanvas,
                              UIGradient* gradientImage) {
    m_background =
        background ? Engine::Handle<Engine::GameObject>(*background) : Engine::Handle<Engine::GameObject>();
    m_gradientCanvas = gradientCanvas ? Engine::Handle<Engine::GameObject>(*gradientCanvas)
                                      : Engine::Handle<Engine::GameObject>();
    m_gradientImage =
        gradientImage ? Engine::Handle<UIGradient>(*gradientImage) : Engine::Handle<UIGradient>();
}

void BonusLevelEffects::OnEnabled() {
    m_onStart = GamePanel::OnStartBonusLevel.Subscribe(
        [this](const BonusPanelData& data) { OnStartBonusLevel(data); });
    m_onEnd = GamePanel::OnEndBonusLevel.Subscribe([this] { OnEndBonusLevel(); });
    m_onPop = PopItItem::OnPopItem.Subscribe([this](Engine::Transform& pop) { OnPopIt(pop); });
}

void BonusLevelEffects::OnDisabled() {
    m_onStart.Reset();
    m_onEnd.Reset();
    m_onPop.Reset();
}

void BonusLevelEffects::OnStartBonusLevel(const BonusPanelData& data) {
    if (Engine::GameObject* canvas = m_gradientCanvas.Get()) canvas->SetActive(true);
    m_levelBonusItemInfo = data.levelBonusItemInfo;
    if (m_levelBonusItemInfo) {
        if (const GradientConfig* gradients = m_levelBonusItemInfo->GradientConfig()) {
            if (UIGradient* image = m_gradientImage.Get()) image->SetColors(*gradients);
        }
        if (!m_levelBonusItemInfo->EffectBackground().empty() && m_effectManager) {
            if (EffectPlayer* effect = m_effectManager->PlayEffect(m_levelBonusItemInfo->EffectBackground(),
                                                                   &GetTransform(), backgroundEffectPosition))
                m_effect = Engine::Handle<EffectPlayer>(*effect);
        }
    }
    if (Engine::GameObject* background = m_background.Get()) background->SetActive(false);
}

void BonusLevelEffects::OnEndBonusLevel() {
    if (EffectPlayer* effect = m_effect.Get()) effect->Stop();
    m_effect = {};
    m_levelBonusItemInfo = nullptr;
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->SetBackgroundColor(glm::vec4(1.0f));
    if (Engine::GameObject* background = m_background.Get()) background->SetActive(true);
    if (Engine::GameObject* canvas = m_gradientCanvas.Get()) canvas->SetActive(false);
    if (UIGradient* image = m_gradientImage.Get()) image->End();
}

void BonusLevelEffects::OnPopIt(Engine::Transform& pop) {
    if (!m_levelBonusItemInfo || m_levelBonusItemInfo->EffectPop().empty() || !m_effectManager) return;
    m_effectManager->PlayEffect(m_levelBonusItemInfo->EffectPop(), &pop);
}
