/*
 * Checks how StringConvertStruct turns text into an enumeration value: by name in any letter case,
 * by decimal number, or as zero when neither fits. Each enumeration brings its table of names
 * through an EnumEntries overload in its own namespace, where argument-dependent lookup can find
 * it. One enumeration names zero and the other does not, so the fallback is tried both ways.
 */
#include "core/CommonTools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Shaped like the build's package mode: lower-case names, zero defined.
enum class BuildMode : std::int32_t { none = 0, common = 1, sucai = 2, cheat = 3 };

// The unnamed parameter carries no data; its type alone selects this overload.
constexpr std::array<Quillmont::Core::EnumEntry<BuildMode>, 4> EnumEntries(BuildMode) {
    return {{{"none", BuildMode::none},
             {"common", BuildMode::common},
             {"sucai", BuildMode::sucai},
             {"cheat", BuildMode::cheat}}};
}

// No value for zero.
enum class Speed : std::int32_t { Slow = 1, Fast = 2 };

constexpr std::array<Quillmont::Core::EnumEntry<Speed>, 2> EnumEntries(Speed) {
    return {{{"Slow", Speed::Slow}, {"Fast", Speed::Fast}}};
}

using Quillmont::Core::CommonTools;

TEST(CommonToolsTest, ReadsNamesAndNumbersIgnoringCase) {
    struct Case {
        const char* text;
        BuildMode mode;
    };
    // Blanks around a name are ignored, but one inside it is not. "7" is a proper number that no
    // entry has, and the twenty-digit text does not fit the 32-bit underlying type.
    const Case cases[] = {
        {"common", BuildMode::common},
        {"COMMON", BuildMode::common},
        {"SuCaI", BuildMode::sucai},
        {" cheat ", BuildMode::cheat},
        {"2", BuildMode::sucai},
        {"+3", BuildMode::cheat},
        {"0", BuildMode::none},
        // Everything else falls back to the zero value.
        {"", BuildMode::none},
        {"commons", BuildMode::none},
        {"comm on", BuildMode::none},
        {"7", BuildMode::none},
        {"-1", BuildMode::none},
        {"1.0", BuildMode::none},
        {"0x1", BuildMode::none},
        {"99999999999999999999", BuildMode::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CommonTools::StringConvertStruct<BuildMode>(c.text), c.mode);
    }
}

TEST(CommonToolsTest, FailureGivesZeroEvenWhenTheEnumerationDoesNotNameIt) {
    EXPECT_EQ(CommonTools::StringConvertStruct<Speed>("fast"), Speed::Fast);
    EXPECT_EQ(CommonTools::StringConvertStruct<Speed>("1"), Speed::Slow);
    // The cast is well defined because the underlying type is fixed. A caller has to expect a
    // value outside the named ones.
    EXPECT_EQ(CommonTools::StringConvertStruct<Speed>("0"), static_cast<Speed>(0));
    EXPECT_EQ(CommonTools::StringConvertStruct<Speed>("medium"), static_cast<Speed>(0));
}

}  // namespace
