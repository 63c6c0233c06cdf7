#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"

namespace Engine {
class Transform;
}

class ContainerPopIt;
class LevelBonusController;
class LevelZone;

// The root of every level template: the pieces in their fixed order (piece i belongs to zone i),
// the anchor merged pieces are grouped under, how many bubbles hold crystals and the level's own
// sound set, if any. At run time it runs the level from its first frame to its end.
class LevelController final : public Engine::Component {
public:
    static constexpr int kDefaultCountCrystal = 5;
    // The pop chain window, in seconds of game time.
    static constexpr float ComboTime = 0.5f;

    // The end-of-level notification. Listeners subscribe under their handler's name: Settle()
    // runs those named "PlayLevelAnimation" or "OnBeforeEndLevel", EndLevel() every one not
    // named "PlayLevelAnimation".
    static inline Engine::Event<> OnEndLevel;
    // A pop chain reached grade 0, 1 or 2.
    static inline Engine::Event<int> OnCombo;
    // A new pop chain starts.
    static inline Engine::Event<> OnExitCombo;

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

    // Marks m_countCrystal bubbles, drawn uniformly, as crystal bubbles.
    void InitCrystal();
    // One more piece is placed; opens the pop phase once all are. True when all are placed.
    bool IsAllUseZones();
    // The end test: true exactly once, when every bubble of every piece is popped.
    bool CheckAllPopItItems();
    // Second stage of the end notification.
    void EndLevel();
    // First stage of the end notification, and the settle panel a second later.
    void Settle();
    // Unpopped bubbles over all pieces.
    int LeftPopCount() const;
    // Bubbles left on the bonus level's current side; 0 in a normal level.
    int BonusLeftPopCount() const;
    // Most crystals the level can pay out.
    int GetCountMaxCrystal() const;

    bool IsEndLevel() const { return m_isEndLevel; }

private:
    std::vector<Engine::Handle<ContainerPopIt>> m_containerPopIts;
    Engine::Handle<Engine::Transform> m_completeDummy;
    int m_countCrystal = kDefaultCountCrystal;
    std::string m_soundDataLevel;
    int m_maxZones = 0;
    int m_currentStateZone = 0;
    bool m_isEndLevel = false;
    Engine::Handle<LevelBonusController> m_levelBonusController;
};
