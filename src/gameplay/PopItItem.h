#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/events/WorldEvent.h"
#include "engine/tweens/TweenRef.h"

class LevelController;
class LevelManager;

namespace Engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace Engine

// One poppable dome of a part. A level gives it its place (its pivot on the plate, z-scale +1
// for an unpopped dome) and a box collider on the same object. The popped look is the dome turned
// inside out: a negative local z-scale (or positive again after a second pop).
//
//   dormant   collider off, not popped   until the pop phase shows it
//   poppable  collider on, not popped    until Pop()
//   popped    collider off, popped       until UpdatePopIt() (bonus turns)
//   ended     anything; OnEndLevel() has run and Pop() is ignored from then on
class PopItItem final : public Engine::Component {
public:
    // The inside-out overshoot and the settle after it, each this long.
    static constexpr float kPopTime = 0.2f;
    static constexpr float kOvershootScaleZ = 1.25f;

    // Raised at the start of every accepted pop with the bubble's transform.
    static inline Engine::WorldEvent<Engine::Transform&> OnPopItem;
    // A crystal bubble has popped: the crystal flight (coin manager) takes the bubble's object and
    // flies a crystal from it to the counter. Without a listener no crystal flies.
    static inline Engine::WorldEvent<Engine::GameObject&> OnSpawnCrystal;

    // Pops the bubble: the event, the tilt of the level towards it, sound, haptic tick, its
    // collider off and the flip of its z-scale; 0.2 s later the settle, the crystal and the
    // level's end test. Nothing at all once the level has ended.
    void Pop();
    // Collider on (the bubble can be touched) / off.
    void Show();
    void Hide();
    void InitCrystal() { m_isHaveCrystal = true; }
    // None leaves the bubble on the default pop sound.
    void InitSound(Engine::AudioClipPtr sound) { m_soundPop = std::move(sound); }
    // Another turn of a bonus level: poppable again; the scale stays as it is.
    void UpdatePopIt();
    // No more pops are accepted.
    void OnEndLevel() { m_isEndLevel = true; }
    // Releases the bubble's crystal to the flight; always true.
    bool SpawnCrystal();

    bool IsUse() const { return m_isUse; }
    bool IsHaveCrystal() const { return m_isHaveCrystal; }
    bool IsEndLevel() const { return m_isEndLevel; }
    const Engine::AudioClipPtr& SoundPop() const { return m_soundPop; }
    Engine::BoxCollider* BoxCollider() const { return m_boxCollider.Get(); }
    // The running scale tween, if any.
    const Engine::TweenRef& Tween() const { return m_tween; }

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnDestroyed() override;

private:
    // The second half of a pop, when the overshoot has played.
    void Settle();

    // The level manager of the level this bubble belongs to; none for a level built on its own.
    LevelManager* Manager() const;

    Engine::Handle<Engine::BoxCollider> m_boxCollider;
    // The level's root, found when the bubble is created.
    Engine::Handle<LevelController> m_level;
    bool m_isUse = false;
    Engine::TweenRef m_tween;
    // Whether m_tween is a pop tween, whose end settles this item; pop tweens a later pop replaced
    // in m_tween while they still ran (rare), which settle it too.
    bool m_tweenSettles = false;
    std::vector<Engine::TweenRef> m_supersededPops;
    bool m_isHaveCrystal = false;
    bool m_isEndLevel = false;
    Engine::AudioClipPtr m_soundPop;
    Engine::Subscription m_updatePopItSubscription;
    Engine::Subscription m_endLevelSubscription;
};
