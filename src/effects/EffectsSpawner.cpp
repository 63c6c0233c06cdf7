/*
 * Plays the win of a level as two independent parts started together: a confetti effect stopped by
 * a timer, and a tween sequence that throws the level up, drops it and hides it. Only the sequence
 * drives m_isInAnimation, which CoinManager::IsFlight reads, so confetti alone holds nothing up. A
 * level manager must be set for the level to move; without one only the confetti plays.
 */
#include "effects/EffectsSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "core/game/DataManager.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "screens/UiDataConfig.h"

using Quillmont::Core::Effects::EffectManager;
using Quillmont::Core::Effects::EffectPlayer;

void EffectsSpawner::Inject(Engine::ServiceContainer& container) {
    if (!m_effectManager) m_effectManager = container.TryResolve<EffectManager>();
}

void EffectsSpawner::SetLevelManager(LevelManager* manager) {
    m_levelManager = manager ? Engine::Handle<LevelManager>(manager) : Engine::Handle<LevelManager>();
}

void EffectsSpawner::OnEnabled() {
    m_onEndLevel = LevelController::OnEndLevel.Subscribe(EndLevelEvent::Listener::PlayLevelAnimation,
                                                         [this] { PlayLevelAnimation(); });
}

void EffectsSpawner::OnDisabled() {
    m_onEndLevel.Reset();
}

// Everything needed from `self` is read before the wait. Afterwards only the effect's handle is
// used, so the spawner may be destroyed meanwhile.
Engine::Task<void> EffectsSpawner::PlayConfetti(Engine::Handle<EffectsSpawner> self) {
    // Second chance to find the manager, for when Inject did not run or found none.
    if (!self->m_effectManager)
        self->m_effectManager =
            self->GetRuntime().Module<Engine::ServiceContainer>().TryResolve<EffectManager>();
    if (!self->m_effectManager) co_return;
    EffectPlayer* player =
        self->m_effectManager->PlayEffect(self->particleName, &self->GetTransform(), self->spawnPos);
    if (!player) co_return;
    player->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, self->rotAngle))));
    Engine::Handle<EffectPlayer> confetti(player);
    const Game::DataManager* hub = Game::DataManager::Instance();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    // Without a config the confetti runs for 1000 ms.
    co_await Engine::Tasks::Delay(config ? config->AfterEndLevelTime() : 1000);
    if (EffectPlayer* p = confetti.Get()) p->Stop();
}

glm::vec2 EffectsSpawner::PickAngleRange() const {
    // An empty list yields a zero range, so the level still jumps and falls, only without spin.
    if (angles.empty()) {
        Engine::Log::Error("Range is zero!");
        return {0.0f, 0.0f};
    }
    // The index is valid only as long as the integer Range leaves out its upper bound.
    return angles[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(angles.size())))];
}

void EffectsSpawner::PlayLevelAnimation() {
    PlayConfetti(Engine::Handle<EffectsSpawner>(this)).Forget();
    LevelManager* manager = m_levelManager.Get();
    Engine::Transform* level = manager ? manager->TransformCurrentLevel() : nullptr;
    if (!level) return;
    // Raised only once a level is found, because nothing but the sequence's callbacks lowers it
    // again.
    m_isInAnimation = true;
    const glm::vec3 p = level->Position();
    const float x = Engine::Random::Range(widthArea.x, widthArea.y);
    const glm::vec2 range = PickAngleRange();
    // The spin follows the side the level falls to: a pick of 180 with x at -1.2 becomes -180.
    const float angle = Engine::Random::Range(range.x, range.y) * (x < 0.0f ? -1.0f : 1.0f);
    Engine::Handle<EffectsSpawner> self(this);
    Engine::Handle<Engine::Transform> levelHandle(level);
    auto sequence = Engine::Tweens::CreateSequence();
    sequence.Append(
        Engine::Tweens::Position(*level, {p.x, p.y + heightUpOffset, p.z + depthOffset}, moveUpDuration)
            .SetTimeScale(animationTimeScale));
    // Targets are absolute, worked out from the starting position. With the defaults a level at y
    // 0 rises to 2, then falls to 2 - 15 = -13, while z stays 1.5 nearer the camera.
    sequence.Append(Engine::Tweens::Position(*level,
                                             {x, p.y + heightUpOffset - heightDownOffset, p.z + depthOffset},
                                             moveDownDuration)
                        .SetEase(Engine::Ease::InCubic));
    // Joined to the fall, so both start together; at 0.75 s against 0.5 s the spin ends last.
    // FastBeyond360 keeps a turn such as 300 degrees from being shortened to -60.
    sequence.Join(Engine::Tweens::Rotation(*level, glm::vec3(0.0f, 0.0f, angle), rotationDuration,
                                           Engine::RotateMode::FastBeyond360)
                      .SetEase(rotationEase));
    sequence.SetTimeScale(tweenAnimationScale);
    // Ties the sequence to the level's lifetime, which the kill callback below relies on.
    sequence.SetTarget(Engine::Handle<Engine::Object>(level));
    auto done = [self, levelHandle] {
        // The level is hidden, not destroyed, and before the flag drops, so whoever waits on the
        // flag finds it already gone from view.
        if (Engine::Transform* t = levelHandle.Get()) t->GetGameObject().SetActive(false);
        if (EffectsSpawner* s = self.Get()) s->m_isInAnimation = false;
    };
    sequence.OnComplete(done);
    // A level destroyed mid-flight (the next one built early) kills the sequence: not in animation.
    sequence.OnKill([self] {
        if (EffectsSpawner* s = self.Get()) s->m_isInAnimation = false;
    });
}
