/*
 * Checks which unit words StringUtilsTranslate returns for a language tag, and that without a tag
 * it goes by the system language. The tables run from the smallest size to the largest, but from
 * days down to seconds for time, so callers pick a word by its index. Languages without words of
 * their own fall back to a common set.
 */
#include "ui/StringUtilsTranslate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "ui/ScopedSystemLanguage.h"

namespace {

using Quillmont::Core::Ui::StringUtilsTranslate;
using Words = std::vector<std::string>;

// Copies the returned array into a vector of strings, so that it is compared by content and the
// expected tables can share one type.
template <class Array>
Words ToWords(const Array& words) {
    return Words(words.begin(), words.end());
}

// Only the part before the hyphen decides, whatever its case: "FR-ca" gets the French words. An
// empty tag gets the same words as English.
TEST(StringUtilsTranslateTest, SizeWordsByLanguage) {
    const Words cyrillic{"Б", "КБ", "МБ", "ГБ", "ТВ"};
    const Words french{"B", "Ko", "Mo", "Go", "To"};
    const Words other{"B", "KB", "MB", "GB", "TB"};
    struct Case {
        const char* language;
        // Refers to the word lists above, which must therefore outlive the cases.
        const Words& words;
    };
    for (const Case& c : {Case{"be", cyrillic}, Case{"ru-RU", cyrillic}, Case{"uk", cyrillic},
                          Case{"fr", french}, Case{"FR-ca", french}, Case{"en", other}, Case{"de", other},
                          Case{"zh-CN", other}, Case{"", other}}) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(ToWords(StringUtilsTranslate::GetSizeTranslate(c.language)), c.words);
    }
}

// Where a language separates number and word, the space belongs to the full word itself, as in "
// days"; the Chinese, Japanese and Korean words have none and are the same in both forms.
TEST(StringUtilsTranslateTest, TimeWordsByLanguageFullAndShort) {
    struct Case {
        const char* language;
        Words full;
        Words shortWords;
    };
    const Words chinese{"天", "小时", "分钟", "秒"};
    const Words japanese{"日", "時間", "分", "秒"};
    const Words korean{"일", "시간", "분", "초"};
    const Words fallback{"D", "H", "M", "S"};
    const Case cases[] = {
        {"en-US", {" days", " hours", " minutes", " seconds"}, {"D", "H", "M", "S"}},
        {"fr", {" jours", " heures", " minutes", " secondes"}, {"J", "H", "M", "S"}},
        {"de-DE", {" Tage", " Stunden", " Minuten", " Secunden"}, {"T", "S", "M", "S"}},
        {"it", {" giorni", " hore", " minuti", " secondi"}, {"GG", "H", "M", "S"}},
        {"pt-BR", {" dias", " horas", " minutos", " segundos"}, {"D", "H", "M", "S"}},
        {"es", {" días", " horas", " minutos", " segundos"}, {"D", "H", "M", "S"}},
        {"ru", {" дней", " часов", " минут", " секунд"}, {"Д", "Ч", "М", "С"}},
        {"zh", chinese, chinese},
        {"zh-Hans", chinese, chinese},
        {"zh-TW", chinese, chinese},
        {"ja-JP", japanese, japanese},
        {"ko", korean, korean},
        // Only sizes have Belarusian and Ukrainian words.
        {"uk", fallback, fallback},
        {"nl", fallback, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(ToWords(StringUtilsTranslate::GetTimeTranslate(true, c.language)), c.full);
        EXPECT_EQ(ToWords(StringUtilsTranslate::GetTimeTranslate(false, c.language)), c.shortWords);
    }
}

TEST(StringUtilsTranslateTest, FollowsTheSystemLanguage) {
    {
        ScopedSystemLanguage language("ru_RU.UTF-8");
        // Stops the block if the locale is not reported as expected, since the word checks below
        // would then fail for a reason outside the translation tables.
        ASSERT_EQ(Engine::Application::SystemLanguage(), "ru-RU");
        EXPECT_EQ(StringUtilsTranslate::GetSizeTranslate()[1], "КБ");
        EXPECT_EQ(StringUtilsTranslate::GetTimeTranslate(false)[1], "Ч");
    }
    {
        ScopedSystemLanguage language("fr_FR.UTF-8");
        EXPECT_EQ(StringUtilsTranslate::GetSizeTranslate()[1], "Ko");
        EXPECT_EQ(StringUtilsTranslate::GetTimeTranslate(true)[0], " jours");
    }
}

}  // namespace
