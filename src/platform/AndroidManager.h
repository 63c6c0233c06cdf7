#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/BuildSettingsBridge.h"
#include "platform/PackageMode.h"

// The build settings the app's Android side provides, parsed once on first use. The string is
// outside input: entries separated by "|", each a key and a value separated by "_" (further "_"
// pieces are ignored). An entry without both is skipped with a warning that gives its position,
// never its text; a repeated key keeps its first value.
//
// The "PackageMode" value must carry the access word (a setting, see AndroidSettings): its
// occurrences are removed and the rest read as the mode; without the word the value reads as empty.
// Bound in the container by PlatformInstaller.
class AndroidManager {
public:
    static constexpr const char* SETTING = "CustomSettings";
    static constexpr const char* SIGN_PACKAGEMODE = "PackageMode";
    static constexpr const char* FEEDBACK = "Feedback";

    // The platform's bridge; the access word is read from the settings on first need.
    AndroidManager();
    AndroidManager(std::unique_ptr<BuildSettingsBridge> bridge, std::string packageModeWord);

    // Asks the bridge again and parses what it answers.
    void GetAllSettings();
    const std::map<std::string, std::string>& Settings();
    // The value, or empty when absent.
    std::string FindValue(const std::string& key);
    // "PackageMode" read as a name or number, ignoring case; none when absent or unparsable.
    PackageMode PcgMode();
    std::string GetFeedBackInfo(const std::string& channel);

    void ShowToast(const std::string& text) { (void)text; }
    void OpenCheatMode(const std::string& value) { (void)value; }

    static std::map<std::string, std::string> ParseSettings(std::string_view text);

private:
    const std::string& PackageModeWord();

    std::unique_ptr<BuildSettingsBridge> m_bridge;
    std::optional<std::string> m_packageModeWord;
    std::optional<std::map<std::string, std::string>> settings;
};
