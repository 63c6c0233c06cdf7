#pragma once

#include <optional>
#include <string>

// Settings of the Android bridge that must not live in code, from content/platform/android.json:
//   "packageModeWord"  the access word a build's "PackageMode" value must carry (nine lower-case
//                      letters); never logged
//   "customSettings"   the build settings string the desktop uses in place of the Java side's;
//                      the environment variable POPFOLD_CUSTOM_SETTINGS overrides it
class AndroidSettings {
public:
    static constexpr const char* kSettingsPath = "platform/android";
    static constexpr const char* kPackageModeWordField = "packageModeWord";
    static constexpr const char* kCustomSettingsField = "customSettings";
    static constexpr const char* kCustomSettingsVariable = "POPFOLD_CUSTOM_SETTINGS";
    static constexpr std::size_t kPackageModeWordLength = 9;

    // The word, or empty (with a warning that does not quote it) when there is no usable one: then
    // no build reads as a test build.
    static std::string PackageModeWord();
    static bool IsValidPackageModeWord(const std::string& word);
    // POPFOLD_CUSTOM_SETTINGS when set, else the file's "customSettings", else none.
    static std::optional<std::string> DesktopCustomSettings();
};
