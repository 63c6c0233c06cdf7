#pragma once

#include <string>

// Publisher settings that must not live in code: the attribution service's key. Read from the
// environment variable POPFOLD_BRISKO_ATTRIBUTION_KEY when set, otherwise from
// content/sdk/brisko_settings.json ("attributionKey"). The value is never logged.
class BriskoSettings {
public:
    static constexpr const char* kSettingsPath = "sdk/brisko_settings";
    static constexpr const char* kAttributionKeyField = "attributionKey";
    static constexpr const char* kAttributionKeyVariable = "POPFOLD_BRISKO_ATTRIBUTION_KEY";
    static constexpr std::size_t kAttributionKeyLength = 32;

    // The key, or empty (with a warning naming where it was looked for) when there is no usable one.
    static std::string AttributionKey();
    // 32 capital letters and digits.
    static bool IsValidAttributionKey(const std::string& key);
};
