/*
 * Looks values up in the platform's settings text and withholds the package mode unless its value
 * carries an access word. The text comes from the bridge, goes through ParseSettings and stays
 * cached in settings, while the word is cached separately on first need. PcgMode and
 * GetFeedBackInfo both read through FindValue, which applies the word check; Settings returns the
 * values as parsed.
 */
#include "platform/AndroidManager.h"

#include "engine/log/Log.h"
#include "platform/AndroidSettings.h"

namespace {

// Keeps empty pieces and yields at least one: "a||b" gives "a", "" and "b". The pieces are views,
// usable only while the characters behind text exist.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace

AndroidManager::AndroidManager() : m_bridge(BuildSettingsBridge::ForThisPlatform()) {}

AndroidManager::AndroidManager(std::unique_ptr<BuildSettingsBridge> bridge, std::string packageModeWord)
    : m_bridge(std::move(bridge)), m_packageModeWord(std::move(packageModeWord)) {}

// "A_1|B_2_x||A_3" gives A = 1 and B = 2.
std::map<std::string, std::string> AndroidManager::ParseSettings(std::string_view text) {
    std::map<std::string, std::string> parsed;
    const std::vector<std::string_view> entries = Split(text, '|');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        if (entry.empty()) continue;  // a doubled or trailing "|"
        const std::vector<std::string_view> pieces = Split(entry, '_');
        // The position counts empty entries too, so in "A_1||B" the warning names entry 3.
        const std::string where = "Build settings: entry " + std::to_string(i + 1);
        if (pieces.size() < 2) {
            Engine::Log::Warning(where + " has no \"_\" between a key and a value; skipped");
            continue;
        }
        if (pieces[0].empty()) {
            Engine::Log::Warning(where + " has an empty key; skipped");
            continue;
        }
        // The first entry of a key wins; later ones are ignored.
        parsed.emplace(std::string(pieces[0]), std::string(pieces[1]));
    }
    return parsed;
}

void AndroidManager::GetAllSettings() {
    // Having no bridge or no answer produces an empty map. That still counts as loaded, so
    // Settings does not ask again.
    std::optional<std::string> text = m_bridge ? m_bridge->CustomSettings() : std::nullopt;
    settings = ParseSettings(text.value_or(std::string()));
}

const std::map<std::string, std::string>& AndroidManager::Settings() {
    if (!settings) GetAllSettings();
    return *settings;
}

const std::string& AndroidManager::PackageModeWord() {
    if (!m_packageModeWord) m_packageModeWord = AndroidSettings::PackageModeWord();
    return *m_packageModeWord;
}

std::string AndroidManager::FindValue(const std::string& key) {
    const auto& all = Settings();
    auto it = all.find(key);
    if (it == all.end()) return {};
    if (key != SIGN_PACKAGEMODE) return it->second;

    const std::string& word = PackageModeWord();
    std::string value = it->second;
    // An empty word has to stop here: find would keep matching it while erase removed nothing, and
    // the loop below would not end.
    if (word.empty() || value.find(word) == std::string::npos) return {};
    // Erasing moves the rest down to this position, so the search resumes there. With the word
    // "abc", "1abc2abc" becomes "12".
    for (std::size_t at = value.find(word); at != std::string::npos; at = value.find(word, at)) {
        value.erase(at, word.size());
    }
    return value;
}

PackageMode AndroidManager::PcgMode() {
    return Quillmont::Core::CommonTools::StringConvertStruct<PackageMode>(FindValue(SIGN_PACKAGEMODE));
}

std::string AndroidManager::GetFeedBackInfo(const std::string& channel) {
    return FindValue(FEEDBACK + channel);
}
