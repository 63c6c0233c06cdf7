#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Quillmont::Core {

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// An enumeration that can be read from text declares its names next to it, as a function found
// by argument-dependent lookup:
//   constexpr std::array<Quillmont::Core::EnumEntry<PackageMode>, 4> EnumEntries(PackageMode) {...}
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EnumEntries(e)};
};

class CommonTools {
public:
    // Reads a name or a number of the enumeration, ignoring case and surrounding spaces. Anything
    // else, a number the enumeration does not define included, gives the zero value.
    template <NamedEnum E>
    static E StringConvertStruct(std::string_view str) {
        str = Trim(str);
        for (const auto& entry : EnumEntries(E{})) {
            if (EqualsIgnoreCase(entry.name, str)) return entry.value;
        }
        if (const auto number = ParseNumber(str)) {
            for (const auto& entry : EnumEntries(E{})) {
                if (static_cast<std::int64_t>(entry.value) == *number) return entry.value;
            }
        }
        return E{};
    }

private:
    static constexpr std::string_view Trim(std::string_view s) {
        const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
        while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
        return s;
    }

    static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }

    // "2", "+2", "-1"; nothing for other text.
    static std::optional<std::int64_t> ParseNumber(std::string_view s) {
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        if (s.empty() || s.front() == '+') return std::nullopt;
        std::int64_t value = 0;
        const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
        if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return std::nullopt;
        return value;
    }
};

}  // namespace Quillmont::Core
