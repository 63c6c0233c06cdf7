#pragma once

#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quillmont::Core::Ui {

// Display texts for numbers, sizes, durations, colours and coordinates. Unit words follow the
// system language (StringUtilsTranslate). Numbers print like the platform's default number text:
// the shortest digits that read back to the same value, in exponent form ("1E+15") from 10^15 up
// and below 10^-4.
class StringUtils {
public:
    enum class NumberSystem : std::int32_t {
        Binary = 0,
        Octal = 1,
        Hexadecimal = 2,
        // Any other value means decimal.
    };

    template <class T>
    static constexpr bool kHasText = (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) ||
                                     std::is_convertible_v<const T&, std::string_view>;

    // Separators between groups of three digits, up to five groups ("1,234,567"); longer numbers
    // keep more digits in their first group. Only the leading run of digits is grouped, so a sign
    // or a decimal part stays as it is ("-1,234.5678"); text that does not start with a number
    // comes back unchanged.
    template <class T>
    requires kHasText<T>
    static std::string ToStringWithComma(const T& value) { return InsertSeparators(ValueText(value), ','); }
    template <class T>
    requires kHasText<T>
    static std::string ToStringWithDot(const T& value) { return InsertSeparators(ValueText(value), '.'); }

    static std::string GetCoordinatesXY(const glm::vec2& v);  // "x:1.5 y:-2"
    // Our strings hold UTF-8 already; the UI's text takes it typed as such.
    static std::u8string ToU8(std::string_view s) { return std::u8string(s.begin(), s.end()); }
    static std::string GetCoordinatesXYZ(const glm::vec3& v);  // "x:1.5 y:-2 z:0"

    // Greedy, so 4000 is "MMMM"; zero and negative numbers give the empty text.
    static std::string IntToRoman(int num);

    // Outside decimal, negative numbers are written and read as their 32-bit two's-complement
    // pattern (-1 is "ffffffff" in hexadecimal), so every int survives the round trip. Hex digits
    // are written lower-case and read in either case, with an optional "0x".
    static std::string IntToOtherSystem(int intValue, NumberSystem system);
    // Throws std::invalid_argument for text that is not a number in that base, and
    // std::out_of_range for one that does not fit 32 bits; both messages quote the text.
    static int OtherSystemToInt(std::string_view value, NumberSystem system);

    // "FF8000": red, green, blue clamped to 0..1; alpha is ignored.
    static std::string RGBToHex(const glm::vec4& color);
    // "#FF8000", "FF8000" or the short "F80"; any other length gives opaque black. Throws
    // std::invalid_argument, quoting the text, for a character that is not a hex digit.
    static glm::vec4 HexToRGB(std::string_view text);

    // "1.5 KB": divides by 1024 up to tera, at most two decimals.
    static std::string GetReadableSize(std::int64_t byteSize);

    // Shortens by powers of 1000 with a suffix ("12K"); with useRValue, numbers under 100 of their
    // unit get decimals so that three digits show ("1.05K", "12.3K"). Decimals are cut, not
    // rounded. Values under 1000 (and negative ones) keep their whole part; from 10^102 on the
    // text is "MaxNum".
    static std::string GetShortedFromDouble(double val, bool useRValue);

    // Clock text "[days]hh:mm:ss": hours only when there are hours or days, days either as
    // "1D " (cutDays, with the unit word of isFull) or as "1:".
    static std::string GetTimeFormated(std::chrono::milliseconds span, bool cutDays, bool isFull);
    // Word text "1h 5s": days, hours and minutes when above zero, the seconds always.
    static std::string GetTime(std::chrono::milliseconds span, bool isFull);

    // 2, 8, 16, or 10 for any other value.
    static int GetNumberSystemValue(NumberSystem system);
    // A colour channel as a byte: clamped to 0..1, times 255, truncated; NaN reads as 0.
    static std::uint8_t ToByte(float f);

private:
    static std::string InsertSeparators(std::string text, char separator);

    template <class T>
    static std::string ValueText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return NumberText(value);
        } else {
            return NumberText(static_cast<double>(value));
        }
    }
    static std::string NumberText(float value);
    static std::string NumberText(double value);
};

}  // namespace Quillmont::Core::Ui
