/*
 * Keeps the two counts in memory and writes each change through to the store. Crystals or Level
 * should be read before a change, since an unread copy is 0 and the result overwrites the stored
 * count.
 */
#include "core/PlayerData.h"

#include <algorithm>

#include "core/SaveService.h"
#include "engine/assets/Assets.h"

POPFOLD_DATA_ASSET(PlayerData, "PlayerData")

int PlayerData::Crystals() {
    m_crystals = SaveService::ReadIntInRange(CONST_PLAYER_CRYSTALS, 0, 0, kMaxCrystals);
    return m_crystals;
}

void PlayerData::AddCrystals(int value) {
    // Summed in 64 bits: 999,999,999 plus 2,000,000,000 does not fit an int, but here it is
    // clamped back to 999,999,999.
    const long long sum = static_cast<long long>(m_crystals) + value;
    m_crystals = static_cast<int>(std::clamp<long long>(sum, 0, kMaxCrystals));
    SaveCrystal();
}

void PlayerData::SubtractCrystals(int value) {
    if (m_crystals < value) return;
    m_crystals -= value;
    SaveCrystal();
}

int PlayerData::Level() {
    m_level = SaveService::ReadIntInRange(CONST_PLAYER_LEVEL, 1, 1, kMaxLevel);
    return m_level;
}

void PlayerData::NextLevel() {
    if (m_level < kMaxLevel) m_level += 1;
    SaveLevel();
}

void PlayerData::NullLevel() {
    m_level = 0;
    SaveLevel();
}

void PlayerData::SaveCrystal() {
    SaveService::SaveIntValue(CONST_PLAYER_CRYSTALS, m_crystals);
}

void PlayerData::SaveLevel() {
    SaveService::SaveIntValue(CONST_PLAYER_LEVEL, m_level);
}
