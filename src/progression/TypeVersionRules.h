#pragma once

#include "progression/TypeVersion.h"

// What each game version switches, in one place, so the screens and the reward track cannot
// disagree about it. Each user still owns what its branch does; this only says which branch.
struct TypeVersionRules {
    enum class ShopEntry {
        WhenEntryListNotEmpty,       // the track entry's own mini shop list decides
        WhenMoreThanTwoSkinsClosed,  // at least three locked skins in both catalogues together
        Skipped,
    };

    // The endless cycle after the authored reward track.
    bool endlessBonusRule = false;
    bool endlessColourSetRule = false;
    // A due single-reward skin is previewed when a level starts.
    bool previewSingleRewardAtLevelStart = false;
    // After a level: a Single entry opens the reward panel (else it is skipped).
    bool singleEntryOpensRewardPanel = false;
    ShopEntry shopEntry = ShopEntry::Skipped;
    // A Bonus entry opens the bonus offer (else it is skipped).
    bool bonusEntryOpensOffer = false;
    // A Colors entry applies its colour set (else it is not handled).
    bool colorsEntryAppliesColourSet = false;
    // Crystal counters (in-level panel, mini shop) and the customize button are shown.
    bool showsCrystals = false;
    // The next step after a level waits for the last flying crystal.
    bool crystalFlightBlocksNextStep = false;

    // Throws std::out_of_range for a value outside the enumeration.
    static TypeVersionRules For(TypeVersion version);
};
