/*
 * Passes on the desktop's build settings string from AndroidSettings and, in builds for other
 * platforms than Android, makes this the platform's bridge.
 */
#include "platform/DesktopBuildSettingsBridge.h"

#include "platform/AndroidSettings.h"

std::optional<std::string> DesktopBuildSettingsBridge::CustomSettings() {
    return AndroidSettings::DesktopCustomSettings();
}

#ifndef __ANDROID__
std::unique_ptr<BuildSettingsBridge> BuildSettingsBridge::ForThisPlatform() {
    return std::make_unique<DesktopBuildSettingsBridge>();
}
#endif
