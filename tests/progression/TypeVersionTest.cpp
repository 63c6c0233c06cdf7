/*
 * Checks two small enums and the set of switches derived from one of them. TypeVersion and
 * TypeStress must tell defined values from other numbers, print the first by name and the second
 * as digits, and raise std::out_of_range through ThrowOutOfRange. TypeVersionRules::For must then
 * turn a version into its switches and refuse numbers that are not versions. The table tests run
 * each row under SCOPED_TRACE, so a failure says which value it belongs to.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "progression/TypeStress.h"
#include "progression/TypeVersion.h"
#include "progression/TypeVersionRules.h"

namespace {

TEST(TypeVersionTest, NamesEachValueAndPrintsOthersAsNumbers) {
    struct Case {
        TypeVersion value;
        bool defined;
        const char* text;
    };
    for (const Case& c :
         {Case{TypeVersion::Base, true, "Base"}, Case{TypeVersion::WithBonus, true, "WithBonus"},
          Case{TypeVersion::WithoutCurrency, true, "WithoutCurrency"},
          Case{static_cast<TypeVersion>(0), false, "0"}, Case{static_cast<TypeVersion>(4), false, "4"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDefined(c.value), c.defined);
        EXPECT_EQ(ToString(c.value), c.text);
    }
    EXPECT_THROW(ThrowOutOfRange(static_cast<TypeVersion>(7)), std::out_of_range);
}

TEST(TypeVersionTest, StressNamesEachValueAndPrintsOthersAsNumbers) {
    struct Case {
        TypeStress value;
        bool defined;
        const char* text;
    };
    for (const Case& c :
         {Case{TypeStress::Base, true, "Base"}, Case{TypeStress::CenterBalance, true, "CenterBalance"},
          Case{static_cast<TypeStress>(0), false, "0"}, Case{static_cast<TypeStress>(3), false, "3"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDefined(c.value), c.defined);
        EXPECT_EQ(ToString(c.value), c.text);
    }
    // A try block takes the place of EXPECT_THROW because the message is checked too: it has to
    // hold the type's name and the number, here "TypeStress 3". FAIL() ends the test if nothing is
    // thrown.
    try {
        ThrowOutOfRange(static_cast<TypeStress>(3));
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("TypeStress 3"), std::string::npos) << e.what();
    }
}

TEST(TypeVersionRulesTest, EachVersionSwitchesItsOwnBranches) {
    using Shop = TypeVersionRules::ShopEntry;
    struct Case {
        TypeVersion version;
        bool bonusRule, colourRule, preview, single;
        Shop shop;
        bool bonus, colours, crystals, flightBlocks;
    };
    // Rows are filled by position in the order of Case's members, so a new switch must go into the
    // same place in every row. WithBonus differs from Base in three columns: the endless bonus
    // rule, the shop entry and the bonus offer.
    const Case cases[] = {
        {TypeVersion::Base, false, false, true, true, Shop::WhenEntryListNotEmpty, false, false, true, true},
        {TypeVersion::WithBonus, true, false, true, true, Shop::WhenMoreThanTwoSkinsClosed, true, false, true,
         true},
        {TypeVersion::WithoutCurrency, true, true, false, false, Shop::Skipped, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.version));
        const TypeVersionRules rules = TypeVersionRules::For(c.version);
        EXPECT_EQ(rules.endlessBonusRule, c.bonusRule);
        EXPECT_EQ(rules.endlessColourSetRule, c.colourRule);
        EXPECT_EQ(rules.previewSingleRewardAtLevelStart, c.preview);
        EXPECT_EQ(rules.singleEntryOpensRewardPanel, c.single);
        EXPECT_EQ(rules.shopEntry, c.shop);
        EXPECT_EQ(rules.bonusEntryOpensOffer, c.bonus);
        EXPECT_EQ(rules.colorsEntryAppliesColourSet, c.colours);
        EXPECT_EQ(rules.showsCrystals, c.crystals);
        EXPECT_EQ(rules.crystalFlightBlocksNextStep, c.flightBlocks);
    }
}

TEST(TypeVersionRulesTest, ValueOutsideTheSetIsOutOfRange) {
    // The streamed value tells which of the three numbers failed to throw.
    for (int value : {0, 4, -1}) {
        EXPECT_THROW(TypeVersionRules::For(static_cast<TypeVersion>(value)), std::out_of_range) << value;
    }
}

}  // namespace
