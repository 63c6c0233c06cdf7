#pragma once

#include "core/StoredKeys.h"
#include "engine/assets/DataAsset.h"

// The player's crystals and 1-based level counter. The hub holds the one instance; the counts
// live in the key-value store and this asset keeps in-memory copies of them. Only the read
// operations (Crystals, Level) refresh the copies; every change works on the copy and writes it
// back.
class PlayerData : public Engine::DataAssetOf<PlayerData> {
public:
    static constexpr const char* CONST_PLAYER_CRYSTALS = StoredKeys::kPlayerCrystals;
    static constexpr const char* CONST_PLAYER_LEVEL = StoredKeys::kPlayerLevel;

    // Reads the stored count (0 when absent) into the copy.
    int Crystals();
    void AddCrystals(int value);
    // Does nothing when the copy holds fewer than value; callers test with IsSubtractCrystal.
    void SubtractCrystals(int value);
    // Against the in-memory copy; no store read.
    bool IsSubtractCrystal(int val) const { return m_crystals >= val; }

    // Reads the stored counter (1 when absent: a fresh install plays level 1) into the copy.
    int Level();
    void NextLevel();
    void NullLevel();

    void SaveCrystal();
    void SaveLevel();

private:
    int m_crystals = 0;
    int m_level = 0;
};
