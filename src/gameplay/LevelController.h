#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/events/WorldEvent.h"
#include "engine/render/Outline2D.h"
#include "engine/routines/RoutineHandle.h"
#include "gameplay/EndLevelEvent.h"

namespace Engine {
class Transform;
}

class ContainerPopIt;
class LevelBonusController;
class LevelManager;
class LevelZone;
class SoundData;

// The root of every level template: the pieces in their fixed order (piece i belongs to zone i),
// the anchor merged pieces are grouped under, how many bubbles hold crystals and the level's own
// sound set, if any. At run time it plays the level: picks the crystal bubbles, starts it as a
// puzzle or already solved, merges landed pieces into growing groups, opens the pop phase when the
// last piece lands, counts pop chains, notices when every bubble is popped and raises the end of
// the level in two stages (settle, then end).
class LevelController final : public Engine::Component {
public:
    static constexpr int kDefaultCountCrystal = 5;
    // The pop chain window, in seconds of game time.
    static constexpr float ComboTime = 0.5f;
    // Wall-clock pause between the settle stage and the settle panel.
    static constexpr int kSettlePanelDelayMs = 1000;
    // Pause after each piece of PopAll, in seconds of game time.
    static constexpr float kPopAllInterval = 0.05f;

    // The end-of-level notification: Settle() runs its settle stage, EndLevel() its end stage.
    static inline EndLevelEvent OnEndLevel;
    // A pop chain reached grade 0 (3rd pop), 1 (5th) or 2 (10th and 11th).
    static inline Engine::WorldEvent<int> OnCombo;
    // A new pop chain starts (also at the level's first pop).
    static inline Engine::WorldEvent<> OnExitCombo;
    // Every bubble is popped, the first time, just after the analytics and the ad layer's
    // statistics were sent their complete-level events; with the stored level number in decimal.
    static inline Engine::WorldEvent<const std::string&> OnCompleteLevelEvents;
    // The in-level panel's next-level button of a Base-stress bonus level (shown once the bonus bar
    // is full) raises this to end the level.
    static inline Engine::WorldEvent<> OnEndBonusLevelBaseStress;

    // Authoring, with every piece at its solved placement: takes the pieces in order, gives piece
    // i zone i of `levelZone` (which records its solved world position) and keeps the anchor.
    void Init(LevelZone& levelZone, const std::vector<ContainerPopIt*>& containerPopIts,
              Engine::Transform& completeDummy);

    void SetCountCrystal(int count) { m_countCrystal = count; }
    // The asset path of a sound set that replaces the default pop, merge and win sounds; empty
    // for the defaults.
    void SetSoundDataLevel(std::string path) { m_soundDataLevel = std::move(path); }

    const std::vector<Engine::Handle<ContainerPopIt>>& ContainerPopIts() const { return m_containerPopIts; }
    Engine::Transform* CompleteDummy() const { return m_completeDummy.Get(); }
    int CountCrystal() const { return m_countCrystal; }
    const std::string& SoundDataLevel() const { return m_soundDataLevel; }

    // Marks m_countCrystal bubbles, drawn uniformly, as crystal bubbles. A level with fewer
    // bubbles marks every one of them, with a warning.
    void InitCrystal();
    // One more piece is placed; opens the pop phase once all are. True when all are placed.
    bool IsAllUseZones();
    // The end test: true exactly once, when every bubble of every piece is popped.
    bool CheckAllPopItItems();
    // Second stage of the end notification, then the win sound.
    void EndLevel();
    // Win sound, first stage of the end notification, and the settle panel a second later.
    void Settle();
    // Merges the landed piece's group under the anchor (handler of the drag's landings).
    void OnCompleteMerge(ContainerPopIt& containerPopIt, bool isEndMerge);
    // Pop chain counting (handler of every bubble's pop; the argument is not used).
    void Combo(Engine::Transform& target);
    // Gives each piece a random pop clip of the level's sound set, if it has any.
    void InitSound();
    // Sets the bonus controller's counters from the level's bubbles.
    void InitStressScale();
    // Pops every bubble, piece by piece.
    Engine::RoutineHandle PopAll();

    // Most crystals the level can pay out: a bonus level pays again on every side.
    int GetCountMaxCrystal() const;
    // Unpopped bubbles over all pieces.
    int LeftPopCount() const;
    // Bubbles left on the bonus level's current side; 0 in a normal level.
    int BonusLeftPopCount() const;

    // ---- crystals in flight ----
    // The level's crystal pay-out is counted here, and only here: the crystal flight asks
    // TryStartCrystal before it launches one (false once GetCountMaxCrystal have been started, so
    // that crystal is not launched and nothing waits for it) and calls EndCrystalFlight exactly
    // once per started crystal, when it lands or its flight is abandoned. CrystalsInFlight is
    // therefore exact, and a wait on flying crystals ends even in a bonus level whose whole
    // pay-out was started sides ago.
    bool TryStartCrystal();
    void EndCrystalFlight();
    int CrystalsStarted() const { return m_crystalsStarted; }
    int CrystalsInFlight() const { return m_crystalsInFlight; }

    bool IsEndLevel() const { return m_isEndLevel; }
    int MaxZones() const { return m_maxZones; }
    int CurrentStateZone() const { return m_currentStateZone; }
    bool IsBonusLevel() const { return GetLevelBonusController() != nullptr; }
    // The bonus controller beside this one; none in a normal level.
    LevelBonusController* GetLevelBonusController() const;
    // What the level was built from and must outlive it (its template's shared meshes).
    void KeepAlive(std::shared_ptr<const void> resources) { m_keepAlive = std::move(resources); }

    // The manager that spawned this level; none for a level built on its own.
    LevelManager* GetLevelManager() const { return m_levelManager.Get(); }
    void SetLevelManager(LevelManager* levelManager);

    // The world box, on the table's plane, of every piece's meshes as they stand now; empty for a
    // level without pieces. The camera closes in on it once the toy is whole.
    Engine::Bounds2D ToyBounds() const;

    // The group merged last, in merge order.
    const std::vector<Engine::Handle<ContainerPopIt>>& ListMerge() const { return m_listMerge; }

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

private:
    const SoundData* LevelSoundData();
    void PlayWinSound();
    void LogNoMergeAnchor() const;
    void FocusCameraOnToy();

    std::vector<Engine::Handle<ContainerPopIt>> m_containerPopIts;
    Engine::Handle<Engine::Transform> m_completeDummy;
    int m_countCrystal = kDefaultCountCrystal;
    std::string m_soundDataLevel;
    // Loaded on first use; owned by the asset store.
    const SoundData* m_soundData = nullptr;
    bool m_soundDataLoaded = false;

    int m_maxZones = 0;
    int m_currentStateZone = 0;
    bool m_isEndLevel = false;
    std::vector<Engine::Handle<ContainerPopIt>> m_listMerge;
    Engine::Handle<LevelBonusController> m_levelBonusController;
    Engine::Handle<LevelManager> m_levelManager;
    std::shared_ptr<const void> m_keepAlive;

    float curComboTime = 0.0f;
    float curComboCount = 0.0f;

    int m_crystalsStarted = 0;
    int m_crystalsInFlight = 0;

    Engine::SubscriptionBag m_subscriptions;
};
