#pragma once

#include <array>
#include <string_view>

namespace Quillmont::Core::Ui {

// Unit words for the number formatting in StringUtils, picked by the device's system language.
// The overloads with a language take a tag like the system reports it ("ru", "zh-CN", "fr-FR");
// only its primary subtag counts, case-insensitively.
class StringUtilsTranslate {
public:
    // Bytes, kilo, mega, giga, tera.
    using SizeWords = std::array<std::string_view, 5>;
    // Days, hours, minutes, seconds.
    using TimeWords = std::array<std::string_view, 4>;

    static SizeWords GetSizeTranslate();
    static SizeWords GetSizeTranslate(std::string_view language);

    // Full words carry their own leading space (" days") where the language separates words.
    static TimeWords GetTimeTranslate(bool isFull);
    static TimeWords GetTimeTranslate(bool isFull, std::string_view language);
};

}  // namespace Quillmont::Core::Ui
