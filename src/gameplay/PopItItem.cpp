#include "gameplay/PopItItem.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "platform/AudioManager.h"
#include "platform/VibroManager.h"

void PopItItem::OnCreated() {
    m_boxCollider = GetComponent<Engine::BoxCollider>();
    m_level = Engine::Handle<LevelController>(GetComponentInParent<LevelController>());
    Hide();
}

void PopItItem::OnBeforeFirstFrame() {
    m_updatePopItSubscription = LevelBonusController::OnUpdatePopIt.Subscribe([this] { UpdatePopIt(); });
    // The end stage of the level's notification reaches every listener by this name.
    m_endLevelSubscription =
        LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::OnEndLevel, [this] { OnEndLevel(); });
}

void PopItItem::OnDestroyed() {
    m_updatePopItSubscription.Reset();
    m_endLevelSubscription.Reset();
    if (m_tweenSettles) m_tween.Kill();
    for (const Engine::TweenRef& tween : m_supersededPops) tween.Kill();
    m_supersededPops.clear();
}

void PopItItem::Show() {
    if (Engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(true);
}

void PopItItem::Hide() {
    if (Engine::BoxCollider* box = m_boxCollider.Get()) box->SetEnabled(false);
}

void PopItItem::UpdatePopIt() {
    Show();
    m_isUse = false;
}

void PopItItem::Pop() {
    if (m_isEndLevel) return;
    Engine::Transform& transform = GetTransform();
    OnPopItem.Invoke(transform);
    m_isUse = true;
    LevelManager* manager = Manager();
    if (Engine::Transform* level = manager ? manager->TransformCurrentLevel() : nullptr) {
        JellyAnimation::TweenInclineAnimation(*level, transform.Position());
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundPopIt(m_soundPop);
    VibroManager::Impact(ImpactFeedback::Medium);
    Hide();

    const float z = transform.LocalScale().z > 0.0f ? -kOvershootScaleZ : kOvershootScaleZ;
    // The callback holds this item bare: a captured handle would not fit the callback's inline storage
    // and cost an allocation per pop. Every pop tween still running is killed when the item goes
    // (OnDestroyed), so none calls back into a dead item; one a second pop supersedes is kept aside.
    if (m_tweenSettles && m_tween.IsActive()) {
        std::erase_if(m_supersededPops, [](const Engine::TweenRef& t) { return !t.IsActive(); });
        m_supersededPops.push_back(m_tween);
    }
    m_tween =
        Engine::Tweens::LocalScale(transform, {1.0f, 1.0f, z}, kPopTime).OnComplete([this] { Settle(); });
    m_tweenSettles = true;
}

void PopItItem::Settle() {
    m_tween.Kill();
    Engine::Transform& transform = GetTransform();
    const float z = transform.LocalScale().z < 0.0f ? -1.0f : 1.0f;
    m_tween = Engine::Tweens::LocalScale(transform, {1.0f, 1.0f, z}, kPopTime);
    m_tweenSettles = false;
    if (m_isHaveCrystal) SpawnCrystal();
    if (LevelManager* manager = Manager()) manager->CheckEndLevel();
}

LevelManager* PopItItem::Manager() const {
    const LevelController* level = m_level.Get();
    return level ? level->GetLevelManager() : nullptr;
}

bool PopItItem::SpawnCrystal() {
    OnSpawnCrystal.Invoke(GetGameObject());
    return true;
}
