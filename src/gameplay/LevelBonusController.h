#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/events/WorldEvent.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tweens/SequenceRef.h"

namespace Engine {
class Transform;
}

// Sits beside the LevelController on the root of a bonus level: the pop-it lies on a turntable
// (the rotate object) that turns it over whenever a side has been cleared, and every bubble comes
// back. A stress value in [0, 1] follows the pops for the bonus progress bar; how it moves and
// how the level ends depend on the game parameters' stress type:
//   CenterBalance  every pop raises it; at 1 the level ends on its own (OnEndBonusLevel).
//   Base           it shows the share of the planned bubbles still to pop; the player ends the
//                  level from the in-level panel once the bar is full.
// The turntable starts at a local y angle of 180 degrees.
class LevelBonusController final : public Engine::Component {
public:
    static constexpr int kDefaultNumberRotate = 4;
    static constexpr float kStartAngle = 180.0f;
    // The pause before a turn, and the turn itself, in seconds of game time.
    static constexpr float kRotateDelay = 0.5f;
    static constexpr float kRotateDuration = 0.5f;
    // How soon after a turn the stress is launched again (CenterBalance).
    static constexpr float kLaunchAfterRotate = 0.2f;
    // Used when no tuning is loaded.
    static constexpr float kDefaultDelayLaunchStress = 0.5f;

    // The bonus level is over (raised once).
    static inline Engine::WorldEvent<> OnEndBonusLevel;
    // A turn has started.
    static inline Engine::WorldEvent<> OnStartUpdatePopIt;
    // A turn has finished; the bubbles are restored.
    static inline Engine::WorldEvent<> OnUpdatePopIt;
    // The stress value changed.
    static inline Engine::WorldEvent<float> OnValueStress;
    // A turn has asked the ad layer for its interstitial.
    static inline Engine::WorldEvent<> OnLaunchInterstitialRotateBonusLevel;

    void SetRotateObject(Engine::Transform& rotateObject) { m_rotateObject = rotateObject; }
    Engine::Transform* RotateObject() const { return m_rotateObject.Get(); }

    // Every bubble of the level is one side: sets the side's count, the per-side count and the
    // planned turns (from the turns still planned). The level controller does this at its first
    // frame.
    void Init(int numberPopIt);

    // Handler of every bubble's pop.
    void OnPopItem(Engine::Transform& popItem);
    // Sets the launch flag after `delay` seconds of game time, replacing a pending launch.
    void LaunchStress(float delay);
    // Clears the flag and launches it again after the tuned pause.
    void ReloadStress();
    void StopStress();
    // Announces the end once the stress has reached 1.
    void EndBonusLevel();
    // Turns the toy over and restores its bubbles.
    void Rotate();

    bool IsLaunchStress() const { return m_isLaunchStress; }
    void SetIsLaunchStress(bool value) { m_isLaunchStress = value; }
    // The planned number of turns.
    int CountRotate() const { return m_defaultNumberRotate; }
    // Bubbles left on the visible side.
    int PopItCount() const { return m_numberPopIt; }
    int BonusLeftPopCount() const { return m_numberPopIt; }
    // Turns still planned (Base counts them down).
    int NumberRotate() const { return m_numberRotate; }
    // Turns made so far.
    int RotateCount() const { return m_countRotate; }
    float ValueStress() const { return m_valueStress; }
    bool IsEndBonusLevel() const { return m_isEndBonusLevel; }

protected:
    void OnCreated() override;

private:
    void OnPopCenterBalance();
    void OnPopBase();
    void OnRotated();
    static float DelayLaunchStress();

    Engine::Handle<Engine::Transform> m_rotateObject;
    int m_numberRotate = kDefaultNumberRotate;
    int m_defaultNumberRotate = kDefaultNumberRotate;
    int m_defualtNumberPopIt = 0;
    int m_numberPopIt = 0;
    float m_valueStress = 0.0f;
    bool m_isLaunchStress = false;
    Engine::RoutineHandle m_corStress;
    Engine::SequenceRef m_rotateSequence;
    int m_countRotate = 0;
    bool m_isEndBonusLevel = false;
    Engine::SubscriptionBag m_subscriptions;
};
