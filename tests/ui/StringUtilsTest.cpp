/*
 * Pins the exact text that the StringUtils helpers produce and accept: digit grouping, shortened
 * numbers, byte sizes, time spans, Roman numerals, number bases, colours and coordinates. Most
 * tests walk a local table of cases, and SCOPED_TRACE names the row so that a failure in the
 * shared loop can be traced to its input. Where the result holds translated unit words, a
 * ScopedSystemLanguage lives around the calls, because the words follow the system language at the
 * time of the call. Rounding, cutting and sign handling are all part of the expected strings.
 */
#include "ui/StringUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "ui/ScopedSystemLanguage.h"

namespace {

using Quillmont::Core::Ui::StringUtils;
using NumberSystem = StringUtils::NumberSystem;
using namespace std::chrono_literals;

// Groups of three are counted from the right and at most four separators go in. 1234567890123456
// has sixteen digits: twelve fill the last four groups and the remaining 1234 stay together in
// front. A minus sign does not count as a digit, so -999 gets no separator.
TEST(StringUtilsTest, SeparatesThousandsOfIntegersUpToFiveGroups) {
    struct Case {
        long long value;
        const char* comma;
        const char* dot;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {1234567, "1,234,567", "1.234.567"},
        {100000000000000, "100,000,000,000,000", "100.000.000.000.000"},
        {999999999999999, "999,999,999,999,999", "999.999.999.999.999"},
        // Past five groups the first one grows.
        {1234567890123456, "1234,567,890,123,456", "1234.567.890.123.456"},
        {-1234567, "-1,234,567", "-1.234.567"},
        {-999, "-999", "-999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StringUtils::ToStringWithComma(c.value), c.comma);
        EXPECT_EQ(StringUtils::ToStringWithDot(c.value), c.dot);
    }
}

// Only the digits at the start are grouped and the rest is copied unchanged: in 1234.5678 the
// grouping stops at the point, so the four decimals stay together. Text without leading digits
// comes back as it was.
TEST(StringUtilsTest, SeparatorsGoIntoTheLeadingDigitsOfAnyText) {
    EXPECT_EQ(StringUtils::ToStringWithComma(1234.5678), "1,234.5678");
    EXPECT_EQ(StringUtils::ToStringWithComma(1234.5f), "1,234.5");
    EXPECT_EQ(StringUtils::ToStringWithComma(std::string("9876543")), "9,876,543");
    EXPECT_EQ(StringUtils::ToStringWithDot("12345 crystals"), "12.345 crystals");
    EXPECT_EQ(StringUtils::ToStringWithComma("crystals"), "crystals");
    // This is the largest unsigned 64-bit value. Its twenty digits leave eight in the first group,
    // and it would turn negative if it passed through a signed long long on the way to text.
    EXPECT_EQ(StringUtils::ToStringWithComma(std::uint64_t{18446744073709551615u}),
              "18446744,073,709,551,615");
}

// The value is divided by the highest power of a thousand it reaches and, with useRValue, cut to
// three digits in total: 12345 / 1000 = 12.345 gives 12.3K, while 123.456 gives 123K. Without the
// flag only the whole part stays, so 1500 gives 1K.
TEST(StringUtilsTest, ShortensByPowersOfAThousand) {
    struct Case {
        double value;
        // Asks for decimals, but they appear only together with a unit: 999.9 gives 999 even when
        // this is set.
        bool useRValue;
        const char* text;
    };
    // The unit is chosen with the allowance added, the digits without it: 999.99 + 0.01 reaches
    // 1000 and so takes K, but 999.99 / 1000 = 0.99999 is cut to 0.99. For the second round of the
    // table, 1e51 is power 17 and has "#" alone, 5e54 is power 18 and adds K, and 1e99 is power 33
    // and adds a second "#". Power 34 is past the end and gives MaxNum, as infinity does.
    const Case cases[] = {
        {0, true, "0"},
        {999, true, "999"},
        {999.9, true, "999"},
        {1000, true, "1.00K"},
        {1050, true, "1.05K"},
        {1500, true, "1.50K"},
        {12345, true, "12.3K"},
        {123456, true, "123K"},
        {2500000, true, "2.50M"},
        {1500, false, "1K"},
        {999999, false, "999K"},
        // The 0.01 allowance reaches the next unit early, and the digits are cut.
        {999.995, true, "0.99K"},
        {999.99, true, "0.99K"},
        {999999.995, true, "0.99M"},
        // Cut from the decimal value, not from its binary neighbour below.
        {1130, true, "1.13K"},
        {1200, true, "1.20K"},
        {1999, true, "1.99K"},
        {99999, true, "99.9K"},
        // Negative values never reach a unit.
        {-1500, true, "-1500"},
        {-0.5, true, "0"},
        {1e12, true, "1.00T"},
        {1e15, true, "1.00q"},
        {4.2e48, true, "4.20#"},
        // From the 17th power on, the table starts again after "#".
        {1e51, true, "1.00#"},
        {5e54, false, "5#K"},
        {1e90, true, "1.00#D"},
        {1e99, true, "1.00##"},
        {1e102, true, "MaxNum"},
        {std::numeric_limits<double>::max(), true, "MaxNum"},
        {std::numeric_limits<double>::infinity(), true, "MaxNum"},
    };
    for (const Case& c : cases) {
        // 1500 is listed with and without decimals, so the value alone would not tell which row
        // failed.
        SCOPED_TRACE(testing::Message() << c.value << (c.useRValue ? " with decimals" : ""));
        EXPECT_EQ(StringUtils::GetShortedFromDouble(c.value, c.useRValue), c.text);
    }
}

// The size is divided by 1024 until it drops below 1024 or the unit is TB, then written with at
// most two decimals and no trailing zeros. The largest 64-bit value is just under 2^63, and 2^63 /
// 2^40 = 8388608, so it stays in TB.
TEST(StringUtilsTest, ReadableSizeStepsByKibibytesUpToTera) {
    ScopedSystemLanguage language("en_US.UTF-8");
    // The constants are 64-bit because kTb is 2^40 and the table goes up to kTb * 1024 = 2^50, far
    // past a 32-bit int.
    constexpr std::int64_t kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024, kTb = kGb * 1024;
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        // 1.125: a half is rounded away from zero.
        {1152, "1.13 KB"},
        {1034, "1.01 KB"},
        // Rounds up to 1024 without stepping to the next unit.
        {kMb - 1, "1024 KB"},
        {kMb, "1 MB"},
        {5 * kGb + kGb / 4, "5.25 GB"},
        {kTb, "1 TB"},
        {kTb * 1024, "1024 TB"},
        {std::numeric_limits<std::int64_t>::max(), "8388608 TB"},
        {-5, "-5 B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(StringUtils::GetReadableSize(c.bytes), c.text);
    }
}

// Both languages are used in one process, so this also fails if the words are chosen once and then
// kept. The blocks end the first language before the second begins. The number keeps its decimal
// point under Russian: 1.5, not 1,5.
TEST(StringUtilsTest, ReadableSizeUsesTheSystemLanguageWords) {
    {
        ScopedSystemLanguage language("ru_RU.UTF-8");
        EXPECT_EQ(StringUtils::GetReadableSize(1536), "1.5 КБ");
    }
    {
        ScopedSystemLanguage language("fr_FR.UTF-8");
        EXPECT_EQ(StringUtils::GetReadableSize(3 * 1024 * 1024), "3 Mo");
    }
}

// Minutes and seconds are written even when zero, while hours appear only if they are not zero or
// a day part stands before them. Milliseconds are cut, not rounded: 1 h 2 min 3.999 s still reads
// 01:02:03.
TEST(StringUtilsTest, ClockFormat) {
    ScopedSystemLanguage language("en_US.UTF-8");
    struct Case {
        std::chrono::milliseconds span;
        // Chooses how the day part is written: with a day word and a space when set (25 hours give
        // "1D 01:00:00"), as a bare number and a colon when not ("1:01:00:00").
        bool cutDays;
        // Picks the long day word over the short one. The word is not adapted to the number, so
        // one day reads "1 days".
        bool isFull;
        const char* text;
    };
    const Case cases[] = {
        {0ms, false, false, "00:00"},
        {2min + 3s, false, false, "02:03"},
        {1h + 2min + 3s, false, false, "01:02:03"},
        {1h + 2min + 3s + 999ms, false, false, "01:02:03"},
        {23h + 59min + 59s, false, false, "23:59:59"},
        {24h + 1h, true, false, "1D 01:00:00"},
        {24h + 1h, false, false, "1:01:00:00"},
        {24h + 1h, true, true, "1 days 01:00:00"},
        // A day part keeps the hours, or the text would read as hours and minutes.
        {24h + 5s, false, false, "1:00:00:05"},
        {24h * 3 + 5s, true, false, "3D 00:00:05"},
        {24h * 400, false, false, "400:00:00:00"},
        // Every part keeps the span's sign.
        {-(1h + 2min + 3s), false, false, "-01:-02:-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.span.count() << "ms cut=" << c.cutDays << " full=" << c.isFull);
        EXPECT_EQ(StringUtils::GetTimeFormated(c.span, c.cutDays, c.isFull), c.text);
    }
}

// The Chinese day word has no leading space, so it follows the number directly; the space before
// the clock part is still there.
TEST(StringUtilsTest, ClockFormatDayWordFollowsTheLanguage) {
    ScopedSystemLanguage language("zh_CN.UTF-8");
    EXPECT_EQ(StringUtils::GetTimeFormated(24h + 1h, true, false), "1天 01:00:00");
}

// Parts that are zero are skipped, except seconds, so one minute reads "1 minutes 0 seconds" and
// an empty span "0s". The words come out in lower case, which has to work beyond ASCII too: the
// Russian short hour word is the capital "Ч" in the word table and "ч" here.
TEST(StringUtilsTest, WordFormat) {
    struct Case {
        const char* language;
        std::chrono::milliseconds span;
        bool isFull;
        const char* text;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 1h + 5s, true, "1 hours 5 seconds"},
        {"en_US.UTF-8", 1h + 5s, false, "1h 5s"},
        {"en_US.UTF-8", 1min, true, "1 minutes 0 seconds"},
        {"en_US.UTF-8", 0ms, false, "0s"},
        {"en_US.UTF-8", 24h * 2 + 3h + 4min + 5s, false, "2d 3h 4m 5s"},
        {"de_DE.UTF-8", 1h + 5s, true, "1 stunden 5 secunden"},
        {"ru_RU.UTF-8", 1h + 5s, false, "1ч 5с"},
        {"ru_RU.UTF-8", 24h + 5s, false, "1д 5с"},
        {"zh_CN.UTF-8", 1h + 5s, true, "1小时 5秒"},
        {"nl_NL.UTF-8", 1min + 5s, true, "1m 5s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.span.count() << "ms full=" << c.isFull);
        // Made inside the loop so that it is in force before the call and is undone before the
        // next row sets its own language.
        ScopedSystemLanguage language(c.language);
        EXPECT_EQ(StringUtils::GetTime(c.span, c.isFull), c.text);
    }
}

// Numerals are built from the largest part down, with the subtractive pairs as parts of their own:
// 1994 = M + CM + XC + IV. Zero and negative values give an empty text, and 4000 repeats M a
// fourth time instead of failing.
TEST(StringUtilsTest, RomanNumerals) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "I"}, Case{4, "IV"}, Case{9, "IX"}, Case{14, "XIV"},
                          Case{40, "XL"}, Case{90, "XC"}, Case{400, "CD"}, Case{1994, "MCMXCIV"},
                          Case{3999, "MMMCMXCIX"}, Case{4000, "MMMM"}, Case{-5, ""}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StringUtils::IntToRoman(c.value), c.text);
    }
}

// Each row is checked in both directions, so the text must parse back to the same int. Binary and
// hexadecimal show the 32-bit pattern without a sign: -1 is ffffffff, and reading ffffffff gives
// -1 again.
TEST(StringUtilsTest, OtherNumberSystemsBothWays) {
    struct Case {
        int value;
        NumberSystem system;
        const char* text;
    };
    // The systems made by a cast, 3 and -1, are written as signed decimal, so -42 keeps its minus
    // sign there.
    const Case cases[] = {
        {0, NumberSystem::Binary, "0"},
        {10, NumberSystem::Binary, "1010"},
        {-1, NumberSystem::Binary, "11111111111111111111111111111111"},
        {8, NumberSystem::Octal, "10"},
        {255, NumberSystem::Hexadecimal, "ff"},
        {-1, NumberSystem::Hexadecimal, "ffffffff"},
        {std::numeric_limits<int>::min(), NumberSystem::Hexadecimal, "80000000"},
        {std::numeric_limits<int>::max(), NumberSystem::Hexadecimal, "7fffffff"},
        {-42, static_cast<NumberSystem>(3), "-42"},
        {std::numeric_limits<int>::min(), static_cast<NumberSystem>(-1), "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::IntToOtherSystem(c.value, c.system), c.text);
        EXPECT_EQ(StringUtils::OtherSystemToInt(c.text, c.system), c.value);
    }
    // Parsing accepts more than formatting writes: capital or mixed-case hex digits, a 0x prefix
    // and a leading plus sign.
    EXPECT_EQ(StringUtils::OtherSystemToInt("FF", NumberSystem::Hexadecimal), 255);
    EXPECT_EQ(StringUtils::OtherSystemToInt("0xFf", NumberSystem::Hexadecimal), 255);
    EXPECT_EQ(StringUtils::OtherSystemToInt("+12", static_cast<NumberSystem>(3)), 12);
}

// The exception type tells the two failures apart: std::invalid_argument for text that is no
// number in the given system, std::out_of_range for a well-formed number that does not fit an int.
TEST(StringUtilsTest, BadNumberTextIsRefusedWithTheText) {
    const auto decimal = static_cast<NumberSystem>(3);
    struct Case {
        const char* text;
        NumberSystem system;
        bool tooBig;
    };
    // The limit depends on the system. Decimal is bounded by the signed range, so 2147483648 is
    // one too many, while hexadecimal may fill all 32 bits and fails first at 100000000, which is
    // 2^32. A minus sign is refused in hexadecimal, where negative values are given by their bit
    // pattern.
    const Case cases[] = {
        {"", decimal, false},
        {"12a", decimal, false},
        {" 1", decimal, false},
        {"-", decimal, false},
        {"--1", decimal, false},
        {"2", NumberSystem::Binary, false},
        {"9", NumberSystem::Octal, false},
        {"-1", NumberSystem::Hexadecimal, false},
        {"0x", NumberSystem::Hexadecimal, false},
        {"2147483648", decimal, true},
        {"-2147483649", decimal, true},
        {"100000000", NumberSystem::Hexadecimal, true},
        {"111111111111111111111111111111111111111111111111111111111111111111111", NumberSystem::Binary, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Caught by hand because the message is checked as well as the type. An exception of
        // another type would leave the loop and fail the test.
        try {
            StringUtils::OtherSystemToInt(c.text, c.system);
            ADD_FAILURE() << "accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.tooBig) << e.what();
            // The text must stand in quotes in the message, which for an empty text means two
            // quote marks side by side.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.text + "'"), std::string::npos);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.tooBig) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.text + "'"), std::string::npos);
        }
    }
}

// Channels are limited to 0..1, multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F,
// 0.999 gives 254.7 and so FE. NaN becomes 00, and alpha is not written.
TEST(StringUtilsTest, ColourToHex) {
    struct Case {
        glm::vec4 color;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{{1, 0.5f, 0, 1}, "FF7F00"}, Case{{0, 0, 0, 0}, "000000"},
                          Case{{2, -1, nan, 0.5f}, "FF0000"}, Case{{0.999f, 0.004f, 0.1f, 1}, "FE0119"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::RGBToHex(c.color), c.text);
    }
    // Every byte survives the trip through a colour.
    for (int b = 0; b < 256; ++b) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", b, 255 - b, b / 2);
        // HexToRGB divides by 255 and RGBToHex cuts, so a product landing just under the byte
        // would come back one lower. The loop puts all 256 values through red and green to rule
        // that out.
        ASSERT_EQ(StringUtils::RGBToHex(StringUtils::HexToRGB(hex)), hex);
    }
}

// Any "#" is dropped wherever it stands, then the length decides. Six digits are three bytes;
// three digits are doubled, so the 8 in F80 becomes 88, which is 136; other lengths give opaque
// black.
TEST(StringUtilsTest, HexToColour) {
    struct Case {
        const char* text;
        glm::vec4 color;
    };
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"ff8000", {1, 128 / 255.0f, 0, 1}},
        {"F80", {1, 136 / 255.0f, 0, 1}},
        {"#F#8#0", {1, 136 / 255.0f, 0, 1}},
        {"", {0, 0, 0, 1}},
        {"#", {0, 0, 0, 1}},
        {"FF80", {0, 0, 0, 1}},
        {"FF80000", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison is exact, so the helper has to arrive at the same float as 128 / 255.0f,
        // not merely a close one.
        EXPECT_EQ(StringUtils::HexToRGB(c.text), c.color);
    }
    // A fitting length with a character that is no hex digit throws, unlike a wrong length. The
    // space in "F 0" counts towards the three characters.
    EXPECT_THROW(StringUtils::HexToRGB("#GG0000"), std::invalid_argument);
    EXPECT_THROW(StringUtils::HexToRGB("F 0"), std::invalid_argument);
}

// Floats are written with the digits they need: 0.1f is 0.1 and 1234567 keeps all seven digits.
// Very small and very large values switch to an exponent with a capital E, a sign and at least two
// digits: 0.0001 is still plain, 0.00001 is 1E-05.
TEST(StringUtilsTest, CoordinatesInTheDefaultNumberText) {
    EXPECT_EQ(StringUtils::GetCoordinatesXY({1.5f, -2.0f}), "x:1.5 y:-2");
    EXPECT_EQ(StringUtils::GetCoordinatesXY({0.1f, 1234567.0f}), "x:0.1 y:1234567");
    EXPECT_EQ(StringUtils::GetCoordinatesXYZ({0.0001f, 0.00001f, 1e15f}), "x:0.0001 y:1E-05 z:1E+15");
    EXPECT_EQ(StringUtils::GetCoordinatesXYZ({3.25f, 100.0f, -0.5f}), "x:3.25 y:100 z:-0.5");
}

}  // namespace
