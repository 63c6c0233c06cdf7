/*
 * Builds the set of switches for a game version, starting from everything off and turning on what
 * that version uses.
 */
#include "progression/TypeVersionRules.h"

TypeVersionRules TypeVersionRules::For(TypeVersion version) {
    TypeVersionRules rules;
    switch (version) {
        case TypeVersion::Base:
            rules.previewSingleRewardAtLevelStart = true;
            rules.singleEntryOpensRewardPanel = true;
            rules.shopEntry = ShopEntry::WhenEntryListNotEmpty;
            rules.showsCrystals = true;
            rules.crystalFlightBlocksNextStep = true;
            return rules;
        // Shares Base's skin preview, reward panel and crystal rules, adds the endless bonus rule
        // and the bonus offer, and opens the shop by the count of closed skins instead of the
        // entry list.
        case TypeVersion::WithBonus:
            rules.endlessBonusRule = true;
            rules.previewSingleRewardAtLevelStart = true;
            rules.singleEntryOpensRewardPanel = true;
            rules.shopEntry = ShopEntry::WhenMoreThanTwoSkinsClosed;
            rules.bonusEntryOpensOffer = true;
            rules.showsCrystals = true;
            rules.crystalFlightBlocksNextStep = true;
            return rules;
        // The crystal switches stay false, so the next step does not wait for a crystal flight.
        case TypeVersion::WithoutCurrency:
            rules.endlessBonusRule = true;
            rules.endlessColourSetRule = true;
            rules.shopEntry = ShopEntry::Skipped;
            rules.bonusEntryOpensOffer = true;
            rules.colorsEntryAppliesColourSet = true;
            return rules;
    }
    // Each case returns, so only a value outside the enumeration gets here.
    ThrowOutOfRange(version);
}
