/*
 * Keeps crystal and level counts in memory and writes each change through SaveService. Changes
 * start from the copy, so a getter must run first when the stored count is to be carried on.
 */
#include "core/PlayerData.h"

#include "core/SaveService.h"
#include "engine/assets/Assets.h"

POPFOLD_DATA_ASSET(PlayerData, "PlayerData")

int PlayerData::Crystals() {
    SaveService::TryGetSavedIntValue(CONST_PLAYER_CRYSTALS, m_crystals);
    return m_crystals;
}

void PlayerData::AddCrystals(int value) {
    m_crystals += value;
    SaveCrystal();
}

void PlayerData::SubtractCrystals(int value) {
    // An exact balance passes: 50 minus 50 stores 0.
    if (m_crystals < value) return;
    m_crystals -= value;
    SaveCrystal();
}

int PlayerData::Level() {
    // With nothing stored the copy becomes 1, so a following NextLevel stores 2.
    if (!SaveService::TryGetSavedIntValue(CONST_PLAYER_LEVEL, m_level)) m_level = 1;
    return m_level;
}

void PlayerData::NextLevel() {
    m_level += 1;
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
