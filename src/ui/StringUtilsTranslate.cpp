/*
 * Picks unit words for sizes and durations from fixed tables, keyed by the primary part of a
 * language tag. The overloads without a language ask the application for the system language on
 * each call and pass it on, so the choice itself happens in the overloads that take a tag. The
 * tables hold views of string literals, so the returned arrays stay valid for the whole run.
 */
#include "ui/StringUtilsTranslate.h"

#include <string>

#include "engine/app/Application.h"

namespace Quillmont::Core::Ui {

namespace {

using SizeWords = StringUtilsTranslate::SizeWords;
using TimeWords = StringUtilsTranslate::TimeWords;

// "zh-Hant-TW" -> "zh"
std::string PrimaryLanguage(std::string_view tag) {
    // Without a separator find_first_of gives npos and substr keeps the whole tag, so "ru" stays
    // "ru"; an empty tag stays empty and ends at the defaults.
    std::string primary(tag.substr(0, tag.find_first_of("-_")));
    for (char& c : primary) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return primary;
}

constexpr SizeWords kSizeCyrillic{"Б", "КБ", "МБ", "ГБ", "ТВ"};
constexpr SizeWords kSizeFrench{"B", "Ko", "Mo", "Go", "To"};
constexpr SizeWords kSizeDefault{"B", "KB", "MB", "GB", "TB"};

struct TimeTable {
    std::string_view language;
    TimeWords full;
    TimeWords shortWords;
};

// Searched by exact comparison with the output of PrimaryLanguage, so a language key here must be
// lower-case and without a region.
constexpr TimeTable kTimeTables[] = {
    {"en", {" days", " hours", " minutes", " seconds"}, {"D", "H", "M", "S"}},
    {"fr", {" jours", " heures", " minutes", " secondes"}, {"J", "H", "M", "S"}},
    {"de", {" Tage", " Stunden", " Minuten", " Secunden"}, {"T", "S", "M", "S"}},
    {"it", {" giorni", " hore", " minuti", " secondi"}, {"GG", "H", "M", "S"}},
    {"pt", {" dias", " horas", " minutos", " segundos"}, {"D", "H", "M", "S"}},
    {"es", {" días", " horas", " minutos", " segundos"}, {"D", "H", "M", "S"}},
    {"ru", {" дней", " часов", " минут", " секунд"}, {"Д", "Ч", "М", "С"}},
    {"zh", {"天", "小时", "分钟", "秒"}, {"天", "小时", "分钟", "秒"}},
    {"ja", {"日", "時間", "分", "秒"}, {"日", "時間", "分", "秒"}},
    {"ko", {"일", "시간", "분", "초"}, {"일", "시간", "분", "초"}},
};
// Used for both lengths when no table matches: "pl" gives "D" with isFull set or not, and without
// a leading space.
constexpr TimeWords kTimeDefault{"D", "H", "M", "S"};

}  // namespace

StringUtilsTranslate::SizeWords StringUtilsTranslate::GetSizeTranslate() {
    return GetSizeTranslate(Engine::Application::SystemLanguage());
}

StringUtilsTranslate::SizeWords StringUtilsTranslate::GetSizeTranslate(std::string_view language) {
    const std::string primary = PrimaryLanguage(language);
    if (primary == "be" || primary == "ru" || primary == "uk") return kSizeCyrillic;
    if (primary == "fr") return kSizeFrench;
    return kSizeDefault;
}

StringUtilsTranslate::TimeWords StringUtilsTranslate::GetTimeTranslate(bool isFull) {
    return GetTimeTranslate(isFull, Engine::Application::SystemLanguage());
}

StringUtilsTranslate::TimeWords StringUtilsTranslate::GetTimeTranslate(bool isFull,
                                                                       std::string_view language) {
    const std::string primary = PrimaryLanguage(language);
    for (const TimeTable& table : kTimeTables) {
        if (table.language == primary) return isFull ? table.full : table.shortWords;
    }
    return kTimeDefault;
}

}  // namespace Quillmont::Core::Ui
