#pragma once

#include <memory>
#include <optional>
#include <string>

// Where the app's build settings string comes from: on Android the static "CustomSettings" of the
// Java class "com.custom.Utils" (JniBuildSettingsBridge, beside the vibrator's bridge and built only
// for Android); on the desktop and in tests DesktopBuildSettingsBridge.
class BuildSettingsBridge {
public:
    static constexpr const char* kUtilsClass = "com.custom.Utils";
    static constexpr const char* kSettingsMethod = "CustomSettings";

    virtual ~BuildSettingsBridge() = default;

    // The string, or none when the platform has no such class or method.
    virtual std::optional<std::string> CustomSettings() = 0;

    // The bridge of the platform the game was built for.
    static std::unique_ptr<BuildSettingsBridge> ForThisPlatform();
};
