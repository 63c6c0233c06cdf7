#pragma once

#include "core/StoredKeys.h"
#include "engine/assets/DataAsset.h"

// The player's crystals and 1-based level counter. The hub holds the one instance; the counts
// live in the key-value store and this asset keeps in-memory copies of them. Only the read
// operations (Crystals, Level) refresh the copies; every change works on the copy and writes it
// back. Both counts are bounded, so no sum overflows; a stored count out of bounds or of another
// type is repaired when it is read (see SaveService::ReadIntInRange).
class PlayerData : public Engine::DataAssetOf<PlayerData> {
public:
    static constexpr const char* CONST_PLAYER_CRYSTALS = StoredKeys::kPlayerCrystals;
    static constexpr const char* CONST_PLAYER_LEVEL = StoredKeys::kPlayerLevel;
    static constexpr int kMaxLevel = 999'999;
    static constexpr int kMaxCrystals = 999'999'999;

    // Reads the stored count (0 when absent) into the copy.
    int Crystals();
    // Stops at kMaxCrystals (and at 0 for a negative value).
    void AddCrystals(int value);
    // Does nothing when the copy holds fewer than value; callers test with IsSubtractCrystal.
    void SubtractCrystals(int value);
    // Against the in-memory copy; no store read.
    bool IsSubtractCrystal(int val) const { return m_crystals >= val; }

    // Reads the stored counter (1 when absent: a fresh install plays level 1) into the copy.
    int Level();
    // Stays at kMaxLevel once there.
    void NextLevel();
    // Stores 0, which the next read repairs to 1 (no caller in the game).
    void NullLevel();

    void SaveCrystal();
    void SaveLevel();

private:
    int m_crystals = 0;
    int m_level = 0;
};
