#pragma once

#include "platform/BuildSettingsBridge.h"

// The Java side's build settings: the static String CustomSettings() of "com.custom.Utils", loaded
// through the activity's class loader (a native thread's FindClass sees only system classes).
// Built only for Android.
class JniBuildSettingsBridge final : public BuildSettingsBridge {
public:
    std::optional<std::string> CustomSettings() override;
};
