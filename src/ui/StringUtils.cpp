/*
 * Builds display texts for numbers, sizes, durations and colours, and parses based integers and
 * hex colours back. Fractional numbers share one path: the value is printed in scientific form,
 * ParseScientific splits that into sign, digits and exponent, and Whole and Fraction lay the
 * digits out around the point. Rounding, cutting and moving the point then work on decimal
 * characters, so binary fractions do not leak into the text. Durations go through Split, which
 * both time formats share. The functions keep no state between calls, so they can be called in any
 * order.
 */
#include "ui/StringUtils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "ui/StringUtilsTranslate.h"

namespace Quillmont::Core::Ui {

namespace {

// A finite value as decimal digits: |value| = 0.d1d2d3... x 10^(exponent + 1), so d1 is the digit
// of 10^exponent.
struct Decimal {
    // Kept apart from the digits: Whole and Fraction return unsigned text, and the caller puts the
    // minus back.
    bool negative = false;
    // Holds at least one digit; zero is "0" with exponent 0. Trailing zeros stay when the source
    // text was printed with a fixed precision.
    std::string digits;
    int exponent = 0;

    // The digits before and after the point ("12", "345" for 12.345).
    std::string Whole() const {
        // The number of digits before the point. It is zero or negative below 1: 0.05 has digits
        // "5" and exponent -2, so count is -1, Whole gives "0" and Fraction gives "0" + "5".
        const int count = exponent + 1;
        if (count <= 0) return "0";
        const auto n = static_cast<std::size_t>(count);
        // Shortest digits drop trailing zeros, so they are padded back: 1200 is "12" with exponent
        // 3, n is 4 and two zeros are added.
        return n >= digits.size() ? digits + std::string(n - digits.size(), '0') : digits.substr(0, n);
    }
    std::string Fraction() const {
        const int count = exponent + 1;
        if (count <= 0) return std::string(static_cast<std::size_t>(-count), '0') + digits;
        const auto n = static_cast<std::size_t>(count);
        return n >= digits.size() ? std::string() : digits.substr(n);
    }
};

// Reads "-1.2345e+03" as printed by to_chars or printf.
Decimal ParseScientific(std::string_view sci) {
    // The text must contain an 'e' and an exponent. Infinity and NaN have neither, so callers deal
    // with those values first.
    Decimal d;
    std::size_t pos = 0;
    if (sci[0] == '-') {
        d.negative = true;
        ++pos;
    }
    const std::size_t e = sci.find('e');
    for (std::size_t i = pos; i < e; ++i) {
        if (sci[i] != '.') d.digits += sci[i];
    }
    // from_chars accepts a leading minus but not a plus, so a plus is stepped over here.
    const std::size_t expStart = e + 1 + (sci[e + 1] == '+' ? 1 : 0);
    std::from_chars(sci.data() + expStart, sci.data() + sci.size(), d.exponent);
    return d;
}

// The fewest digits that read back to the same value.
template <class T>
Decimal ShortestDecimal(T value) {
    std::array<char, 64> buf{};
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    // to_chars writes no terminator, so the length comes from the returned end pointer.
    return ParseScientific(std::string_view(buf.data(), static_cast<std::size_t>(result.ptr - buf.data())));
#else
    // A standard library without floating-point to_chars (the web build's): the first precision
    // whose correctly rounded digits read back to the same value.
    int length = 0;
    // Precision counts the digits after the first one, so the last pass prints max_digits10
    // significant digits, which is enough for an exact read back.
    for (int precision = 0; precision < std::numeric_limits<T>::max_digits10; ++precision) {
        length = std::snprintf(buf.data(), buf.size(), "%.*e", precision, static_cast<double>(value));
        // A float is read with strtof, since going through double could round twice and land on a
        // neighbouring value.
        const T back = std::is_same_v<T, float> ? std::strtof(buf.data(), nullptr)
                                                : static_cast<T>(std::strtod(buf.data(), nullptr));
        if (back == value) break;
    }
    return ParseScientific(std::string_view(buf.data(), static_cast<std::size_t>(length)));
#endif
}

// Shortest round-trip digits, in the platform's default layout: fixed from 10^-4 up to 10^15,
// otherwise "1.5E+15" / "1E-05".
template <class T>
std::string DefaultNumberText(T value) {
    // Must come before ShortestDecimal, whose parser handles only finite text.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const Decimal d = ShortestDecimal(value);
    std::string out = d.negative ? "-" : "";
    // The exponent is that of the first digit: 0.0001 has -4 and stays fixed, while 0.00001 has -5
    // and becomes "1E-05".
    if (d.exponent >= 15 || d.exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        const int magnitude = std::abs(d.exponent);
        out += d.exponent < 0 ? "E-" : "E+";
        // The exponent shows at least two digits.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else {
        out += d.Whole();
        const std::string fraction = d.Fraction();
        if (!fraction.empty()) out += "." + fraction;
    }
    return out;
}

// Adds one unit in the last place of a string of decimal digits; true when it carried out of the
// first digit.
bool IncrementDigits(std::string& digits) {
    // Runs from the last digit and stops at the first that is not 9: "199" becomes "200" and
    // returns false, "999" becomes "000" and returns true, leaving the caller to put a 1 in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// At most two decimals, no trailing zeros, halves rounded away from zero on the value's 15
// significant digits (so 1.125 gives 1.13 and 1.005 gives 1.01, as a reader expects).
std::string TwoDecimalsText(double value) {
    if (!std::isfinite(value)) return DefaultNumberText(value);
    // Also catches negative zero, which DefaultNumberText would print as "-0".
    if (value == 0) return "0";

    std::array<char, 48> buf{};
    // Fourteen decimals make 15 significant digits. The double nearest 1.005 lies slightly below
    // it, but prints here as 1.00500000000000, so the third decimal is a 5 and rounds up.
    std::snprintf(buf.data(), buf.size(), "%.14e", value);
    const Decimal d = ParseScientific(buf.data());
    std::string whole = d.Whole();
    std::string fraction = d.Fraction();

    if (fraction.size() > 2) {
        const bool roundUp = fraction[2] >= '5';
        fraction.resize(2);
        if (roundUp) {
            // Whole and fraction are rounded as one string so that a carry can cross the point:
            // 9.996 keeps "999", which becomes "000", then "1000", and splits into "10" and "00".
            std::string kept = whole + fraction;
            if (IncrementDigits(kept)) kept.insert(kept.begin(), '1');
            whole = kept.substr(0, kept.size() - 2);
            fraction = kept.substr(kept.size() - 2);
        }
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);

    std::string out = whole;
    if (!fraction.empty()) out += "." + fraction;
    // A small negative value such as -0.001 rounds to "0" and gets no sign.
    if (d.negative && out != "0") out.insert(out.begin(), '-');
    return out;
}

// "{0:D2}" of a signed component: "05", "-01".
std::string TwoDigits(long long n) {
    // Callers pass hours, minutes or seconds from Split, all under 60 in size, so the negation
    // cannot overflow.
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return n < 0 ? "-" + digits : digits;
}

// Lower case for the unit words: ASCII, Latin-1 letters and Cyrillic; anything else is kept.
std::string ToLowerWord(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // Lead byte of a two-byte UTF-8 sequence. A lead byte at the very end of the text is
        // copied as it is, and so are the bytes of longer sequences.
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const auto c2 = static_cast<unsigned char>(text[i + 1]);
            char32_t cp = ((c & 0x1F) << 6) | (c2 & 0x3F);
            // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no
            // lower case.
            if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x410 && cp <= 0x42F)) {
                cp += 0x20;
            } else if (cp >= 0x400 && cp <= 0x40F) {
                // The Cyrillic capitals before U+0410 have their small forms 0x50 further on, not
                // 0x20.
                cp += 0x50;
            }
            // Both bytes are rebuilt because the lead byte can change: U+0420 (D0 A0) becomes
            // U+0440 (D1 80).
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// Only `c` is converted; `text` is the caller's whole input, quoted in the exception.
int HexDigit(char c, std::string_view text) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("'" + std::string(text) + "' is not a hex colour");
}

// Days are unbounded; hours stay within 23 either way, minutes and seconds within 59.
struct ClockParts {
    long long days, hours, minutes, seconds;
};

// 90,061,000 ms gives 1 day, 1 hour, 1 minute and 1 second. Leftover milliseconds are dropped, so
// 999 ms gives four zeros.
ClockParts Split(std::chrono::milliseconds span) {
    using namespace std::chrono;
    // Integer division of durations truncates towards zero, so every part carries the span's sign.
    return {span / hours(24), (span / hours(1)) % 24, (span / minutes(1)) % 60, (span / seconds(1)) % 60};
}

// The index is the power of 1000, so the order matters, and letters differing only in case stand
// for different powers.
constexpr std::array<std::string_view, 17> kShortSuffixes{"",  "K", "M", "B", "T", "q", "Q", "s", "S",
                                                          "O", "N", "d", "U", "D", "!", "@", "#"};

}  // namespace

// A float needs its own overload: 0.1f prints as "0.1" here, but widened to double it would print
// as "0.10000000149011612".
std::string StringUtils::NumberText(float value) {
    return DefaultNumberText(value);
}
std::string StringUtils::NumberText(double value) {
    return DefaultNumberText(value);
}

std::string StringUtils::InsertSeparators(std::string text, char separator) {
    const std::size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::string run = text.substr(start, end - start);
    // Positions count from the end of the run, so the farthest goes first: "1234567" becomes
    // "1,234567", then "1,234,567". Starting with 3 would make later positions count the
    // separators already inserted.
    for (const std::size_t position : {12u, 9u, 6u, 3u}) {
        // The strict comparison keeps a run of exactly three digits from getting a separator in
        // front.
        if (run.size() > position) run.insert(run.size() - position, 1, separator);
    }
    return text.substr(0, start) + run + text.substr(end);
}

std::string StringUtils::GetCoordinatesXY(const glm::vec2& v) {
    return "x:" + NumberText(v.x) + " y:" + NumberText(v.y);
}

std::string StringUtils::GetCoordinatesXYZ(const glm::vec3& v) {
    return "x:" + NumberText(v.x) + " y:" + NumberText(v.y) + " z:" + NumberText(v.z);
}

std::string StringUtils::IntToRoman(int num) {
    struct Numeral {
        const char* symbol;
        int value;
    };
    // Must stay in descending order, with the subtractive pairs in place: 1994 takes M, leaving
    // 994, then CM, leaving 94, then XC, leaving 4, then IV.
    static constexpr Numeral kNumerals[] = {{"M", 1000}, {"CM", 900}, {"D", 500}, {"CD", 400}, {"C", 100},
                                            {"XC", 90},  {"L", 50},   {"XL", 40}, {"X", 10},   {"IX", 9},
                                            {"V", 5},    {"IV", 4},   {"I", 1}};
    std::string out;
    if (num <= 0) return out;
    for (const Numeral& n : kNumerals) {
        for (int count = num / n.value; count > 0; --count) out += n.symbol;
        num %= n.value;
    }
    return out;
}

int StringUtils::GetNumberSystemValue(NumberSystem system) {
    switch (system) {
        case NumberSystem::Binary:
            return 2;
        case NumberSystem::Octal:
            return 8;
        case NumberSystem::Hexadecimal:
            return 16;
    }
    return 10;
}

std::string StringUtils::IntToOtherSystem(int intValue, NumberSystem system) {
    const int base = GetNumberSystemValue(system);
    if (base == 10) return std::to_string(intValue);
    std::array<char, 40> buf{};
    // The longest result is 32 binary digits, which fits the buffer, so the error code needs no
    // check.
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::uint32_t>(intValue), base);
    return std::string(buf.data(), result.ptr);
}

int StringUtils::OtherSystemToInt(std::string_view value, NumberSystem system) {
    const int base = GetNumberSystemValue(system);
    // Quotes `value`, not `digits`, so the message shows the text before a sign or prefix was
    // removed.
    const auto fail = [&]() -> std::invalid_argument {
        return std::invalid_argument("'" + std::string(value) + "' is not a base-" + std::to_string(base) +
                                     " number");
    };
    const auto tooBig = [&]() -> std::out_of_range {
        return std::out_of_range("'" + std::string(value) + "' does not fit a 32-bit integer");
    };

    std::string_view digits = value;
    bool negative = false;
    if (base == 10 && !digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // A bare "0x" leaves nothing behind and is rejected by the empty check below.
    if (base == 16 && digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    // from_chars would take a sign of its own; only the one handled above is allowed.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') throw fail();

    // 64 bits wide, so a number just past 32 bits still parses and can be reported as too big
    // instead of wrapping.
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (result.ec == std::errc::result_out_of_range) throw tooBig();
    // Stopping before the end means a character that is no digit in this base, such as the 'a' in
    // decimal "12a".
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) throw fail();

    if (base == 10) {
        // The negative side reaches one further: -2147483648 is a valid int, 2147483648 is not.
        const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
        if (magnitude > limit) throw tooBig();
        // Negated in 64 bits, because 2147483648 would not fit an int before the minus is applied.
        return negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                        : static_cast<int>(magnitude);
    }
    if (magnitude > 0xFFFFFFFFull) throw tooBig();
    // The bit pattern is taken over as it is: "ffffffff" is 4294967295 and comes back as -1, the
    // reverse of IntToOtherSystem.
    return static_cast<int>(static_cast<std::uint32_t>(magnitude));
}

std::uint8_t StringUtils::ToByte(float f) {
    // Written as a negated comparison so that NaN, which fails every ordering test, ends here too.
    if (!(f > 0.0f)) return 0;
    // Must precede the cast, since converting a float beyond the byte range is undefined.
    if (f >= 1.0f) return 255;
    return static_cast<std::uint8_t>(f * 255.0f);
}

std::string StringUtils::RGBToHex(const glm::vec4& color) {
    std::array<char, 8> buf{};
    std::snprintf(buf.data(), buf.size(), "%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b));
    return buf.data();
}

glm::vec4 StringUtils::HexToRGB(std::string_view text) {
    std::string hex;
    for (char c : text) {
        // Drops a '#' at any position, not just the first.
        if (c != '#') hex += c;
    }
    int bytes[3] = {0, 0, 0};
    // Only the two accepted lengths reach HexDigit, so "xyzw" gives black and no exception.
    if (hex.size() == 6) {
        for (int i = 0; i < 3; ++i)
            bytes[i] = HexDigit(hex[2 * i], text) * 16 + HexDigit(hex[2 * i + 1], text);
    } else if (hex.size() == 3) {
        // Times 17 doubles the digit: 8 becomes 136, which is hex 88, and F becomes 255.
        for (int i = 0; i < 3; ++i) bytes[i] = HexDigit(hex[i], text) * 17;
    }
    return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

std::string StringUtils::GetReadableSize(std::int64_t byteSize) {
    const auto words = StringUtilsTranslate::GetSizeTranslate();
    double size = static_cast<double>(byteSize);
    std::size_t unit = 0;
    // Stops at the last unit word, so larger sizes just show a bigger number there. Negative sizes
    // never enter the loop and stay in the first unit.
    while (size >= 1024 && unit + 1 < words.size()) {
        ++unit;
        size /= 1024;
    }
    return TwoDecimalsText(size) + " " + std::string(words[unit]);
}

std::string StringUtils::GetShortedFromDouble(double val, bool useRValue) {
    // Twice the length of the suffix table: powers past the table reuse it behind a "#", and k -
    // tableSize stays within its bounds.
    constexpr int kMaxPower = 34;
    int k = 0;
    while (k < kMaxPower && val + 0.01 >= std::pow(1000.0, k + 1)) ++k;
    if (k >= kMaxPower) return "MaxNum";

    const int tableSize = static_cast<int>(kShortSuffixes.size());
    const std::string suffix =
        k < tableSize ? std::string(kShortSuffixes[static_cast<std::size_t>(k)])
                      : "#" + std::string(kShortSuffixes[static_cast<std::size_t>(k - tableSize)]);
    // Negative values and NaN fail the loop's comparison at once, so they end here unshortened:
    // -5000.7 gives "-5000".
    if (k == 0) return NumberText(std::trunc(val) + 0.0) + suffix;  // + 0.0 turns -0 into 0

    // The digits come from the value's shortest decimal text moved 3k places: cutting the binary
    // quotient instead would show 1200 as 1.19K.
    Decimal d = ShortestDecimal(val);
    // Lowering the exponent divides by 1000^k without arithmetic on the value: 1234567 with k = 2
    // goes from exponent 6 to 0, giving whole "1" and fraction "234567", shown as "1.23M".
    d.exponent -= 3 * k;
    const std::string whole = d.Whole();
    const std::string fraction = d.Fraction();

    if (!useRValue || whole.size() >= 3) return whole + suffix;
    std::string decimals = fraction.substr(0, std::min<std::size_t>(fraction.size(), 3 - whole.size()));
    // Pads when the number has too few decimals of its own: 12000 has an empty fraction and shows
    // "12.0K".
    decimals.resize(3 - whole.size(), '0');
    return whole + "." + decimals + suffix;
}

std::string StringUtils::GetTimeFormated(std::chrono::milliseconds span, bool cutDays, bool isFull) {
    const ClockParts parts = Split(span);
    std::string out;
    if (parts.days != 0) {
        if (cutDays) {
            // The day word is printed in the case the table gives it; isFull has no effect outside
            // this branch.
            out += std::to_string(parts.days) +
                   std::string(StringUtilsTranslate::GetTimeTranslate(isFull)[0]) + " ";
        } else {
            out += std::to_string(parts.days) + ":";
        }
    }
    // After a day part the hours always show: "1:00:05" would read as one hour.
    if (parts.hours != 0 || parts.days != 0) out += TwoDigits(parts.hours) + ":";
    // With a day part, 90,005,000 ms reads "1:01:00:05" when cutDays is false.
    out += TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
    return out;
}

std::string StringUtils::GetTime(std::chrono::milliseconds span, bool isFull) {
    // The words are indexed in the order of the parts: days, hours, minutes, seconds.
    const auto words = StringUtilsTranslate::GetTimeTranslate(isFull);
    const ClockParts parts = Split(span);
    std::string out;
    const long long counts[] = {parts.days, parts.hours, parts.minutes};
    for (std::size_t i = 0; i < 3; ++i) {
        if (counts[i] > 0) out += std::to_string(counts[i]) + ToLowerWord(words[i]) + " ";
    }
    // Added without a condition, so a span of zero still gives a text.
    out += std::to_string(parts.seconds) + ToLowerWord(words[3]);
    return out;
}

}  // namespace Quillmont::Core::Ui
