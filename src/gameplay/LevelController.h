#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Transform;
}

class ContainerPopIt;
class LevelZone;

// The root of every level template: the pieces in their fixed order (piece i belongs to zone i),
// the anchor merged pieces are grouped under, how many bubbles hold crystals and the level's own
// sound set, if any.
class LevelController final : public Engine::Component {
public:
    static constexpr int kDefaultCountCrystal = 5;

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

private:
    std::vector<Engine::Handle<ContainerPopIt>> m_containerPopIts;
    Engine::Handle<Engine::Transform> m_completeDummy;
    int m_countCrystal = kDefaultCountCrystal;
    std::string m_soundDataLevel;
};
