/*
 * Dresses the scene for a bonus level and puts the normal look back when the level ends. The start
 * event stores the level's info, shows the gradient, plays the background effect and hides the
 * usual background; the end event undoes this. In between, OnLateFrame copies the gradient to the
 * camera and each pop may play an effect. Both do nothing while m_levelBonusItemInfo is null, so
 * that pointer also marks a bonus level as running.
 */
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

// A manager found earlier is kept. The container may have none, so the code that plays effects
// checks the pointer first.
void BonusLevelEffects::Inject(Engine::ServiceContainer& container) {
    if (!m_effectManager) m_effectManager = container.TryResolve<EffectManager>();
}

// Either argument may be null; it becomes an empty handle, and the code that uses it skips that
// part.
void BonusLevelEffects::Setup(Engine::GameObject* background, UIGradient* backdropGradient) {
    m_background =
        background ? Engine::Handle<Engine::GameObject>(*background) : Engine::Handle<Engine::GameObject>();
    m_backdropGradient =
        backdropGradient ? Engine::Handle<UIGradient>(*backdropGradient) : Engine::Handle<UIGradient>();
}

void BonusLevelEffects::OnEnabled() {
    // The lambdas hold a bare this and the events belong to classes, not to one object, so
    // OnDisabled has to drop these subscriptions.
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
    m_levelBonusItemInfo = data.levelBonusItemInfo;
    if (m_levelBonusItemInfo) {
        const GradientConfig* gradients = m_levelBonusItemInfo->GradientConfig();
        // Both are needed: without a gradient config the object is not switched on here, and
        // OnLateFrame passes over an inactive gradient.
        if (UIGradient* gradient = m_backdropGradient.Get(); gradient && gradients) {
            gradient->GetGameObject().SetActive(true);
            gradient->SetColors(*gradients);
        }
        if (!m_levelBonusItemInfo->EffectBackground().empty() && m_effectManager) {
            // The player is kept so that OnEndBonusLevel can stop it.
            if (EffectPlayer* effect = m_effectManager->PlayEffect(m_levelBonusItemInfo->EffectBackground(),
                                                                   &GetTransform(), backgroundEffectPosition))
                m_effect = Engine::Handle<EffectPlayer>(*effect);
        }
    }
    // Outside the test above, so the usual background is hidden even for a level without item
    // info.
    if (Engine::GameObject* background = m_background.Get()) background->SetActive(false);
}

void BonusLevelEffects::OnEndBonusLevel() {
    if (EffectPlayer* effect = m_effect.Get()) effect->Stop();
    m_effect = {};
    // With the info gone, OnLateFrame leaves the camera alone, so the backdrop cleared below is
    // not set again.
    m_levelBonusItemInfo = nullptr;
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        camera->SetBackgroundColor(glm::vec4(1.0f));
        camera->ClearBackdrop();
    }
    if (Engine::GameObject* background = m_background.Get()) background->SetActive(true);
    if (UIGradient* gradient = m_backdropGradient.Get()) {
        gradient->End();
        gradient->GetGameObject().SetActive(false);  // its cycle stops with it
    }
}

void BonusLevelEffects::OnLateFrame() {
    // The camera's backdrop takes the gradient's colours as they cycle: its far colour at the top
    // (at angle 0), as a gradient image shows it.
    UIGradient* gradient = m_backdropGradient.Get();
    if (!m_levelBonusItemInfo || !gradient || !gradient->GetGameObject().ActiveInHierarchy()) return;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    Engine::CameraBackdrop backdrop;
    backdrop.from = gradient->Color2();
    backdrop.to = gradient->Color1();
    backdrop.angle = gradient->Angle();
    camera->SetBackdrop(backdrop);
}

void BonusLevelEffects::OnPopIt(Engine::Transform& pop) {
    if (!m_levelBonusItemInfo || m_levelBonusItemInfo->EffectPop().empty() || !m_effectManager) return;
    // The returned player is not kept, so the end of the level does not stop a pop effect from
    // here.
    m_effectManager->PlayEffect(m_levelBonusItemInfo->EffectPop(), &pop);
}
