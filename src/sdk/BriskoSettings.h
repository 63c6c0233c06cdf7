#pragma once

#include <string>

// Publisher settings that must not live in code: the attribution service's key and the app keys
// and secrets. Read from the environment when set (POPFOLD_BRISKO_ATTRIBUTION_KEY, or
// POPFOLD_BRISKO_ plus the field in capitals, e.g. POPFOLD_BRISKO_ANDROIDAPPSECRET), otherwise from
// content/sdk/brisko_settings.json. No value is ever logged, only where it was looked for.
class BriskoSettings {
public:
    enum class Platform { Android, Ios };
    static constexpr std::size_t kAppSecretLength = 32;
    static constexpr std::size_t kMaxAppKeyLength = 16;

    static constexpr const char* kSettingsPath = "sdk/brisko_settings";
    static constexpr const char* kAttributionKeyField = "attributionKey";
    static constexpr const char* kAttributionKeyVariable = "POPFOLD_BRISKO_ATTRIBUTION_KEY";
    static constexpr std::size_t kAttributionKeyLength = 32;

    // The key, or empty (with a warning naming where it was looked for) when there is no usable one.
    static std::string AttributionKey();
    // 32 capital letters and digits.
    static bool IsValidAttributionKey(const std::string& key);

    // The platform's app key (1 to 16 letters and digits) and app secret (32 letters and digits),
    // or empty with a warning naming the field.
    static std::string AppKey(Platform platform);
    static std::string AppSecret(Platform platform);
    static bool IsValidAppKey(const std::string& key);
    static bool IsValidAppSecret(const std::string& secret);
};
