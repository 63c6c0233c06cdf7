#pragma once

#include "platform/BuildSettingsBridge.h"

// The desktop's build settings: POPFOLD_CUSTOM_SETTINGS, else the "customSettings" setting.
class DesktopBuildSettingsBridge final : public BuildSettingsBridge {
public:
    std::optional<std::string> CustomSettings() override;
};
