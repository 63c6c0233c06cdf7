#pragma once

class LevelBonusItemInfo;

// What the bonus offer hands to the in-level panel through GameUiManager::Data: whether the
// player took the bonus level, and which one.
struct BonusPanelData {
    bool isOpened = false;
    // Owned by the data hub, which outlives every panel.
    const LevelBonusItemInfo* levelBonusItemInfo = nullptr;
};
