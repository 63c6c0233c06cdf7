/*
 * Looks up keys and secrets by name, first in an environment variable and then in the settings
 * document, and lets a value out only when it has the expected form. A variable that is set
 * decides the matter: if its value is malformed, the result is empty and the file is not
 * consulted. AppKey and AppSecret share ReadSecretSetting, while AttributionKey has a lookup of
 * its own. Results are not cached here, so each call looks again and may warn again.
 */
#include "sdk/BriskoSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

const char* const kNoKey = "; the attribution service gets no key";

// Tests ASCII ranges, so the locale has no effect and a byte of a multi-byte UTF-8 character
// fails. Empty text passes, which is why the callers check the length themselves.
bool LettersAndDigits(const std::string& text) {
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// `field` from the environment or the settings file when `valid`; else empty, with a warning that
// names where it looked and what it wanted, never the value.
std::string ReadSecretSetting(const std::string& field, bool (*valid)(const std::string&),
                              const char* wanted) {
    const std::string variable = "POPFOLD_BRISKO_" + Upper(field);
    const std::string consequence = "; the publisher SDK starts without it";
    // An empty variable counts as unset and falls through to the file.
    if (const char* fromEnvironment = std::getenv(variable.c_str()); fromEnvironment && *fromEnvironment) {
        if (valid(fromEnvironment)) return fromEnvironment;
        Engine::Log::Warning(variable + " is not " + wanted + consequence);
        return {};
    }
    Engine::AssetStore& store = Engine::Assets::Store();
    const auto path = Engine::NormalizeAssetPath(BriskoSettings::kSettingsPath);
    const std::string file = store.DisplayName(*path);
    const auto document = store.Exists(*path) ? store.LoadJson(*path) : nullptr;
    if (!document) {
        Engine::Log::Warning("Publisher settings " + file + " cannot be read" + consequence);
        return {};
    }
    if (document->is_object()) {
        // The type is tested before the value is taken, because get<std::string>() throws on
        // anything but a string.
        if (auto it = document->find(field);
            it != document->end() && it->is_string() && valid(it->get<std::string>())) {
            return it->get<std::string>();
        }
    }
    Engine::Log::Warning(file + ": " + field + " is not " + wanted + consequence);
    return {};
}

// The result begins the field name, so Ios with "AppKey" reads iosAppKey. Whatever is not Android
// maps to "ios", so a new platform needs a case of its own.
const char* PlatformName(BriskoSettings::Platform platform) {
    return platform == BriskoSettings::Platform::Android ? "android" : "ios";
}

}  // namespace

bool BriskoSettings::IsValidAttributionKey(const std::string& key) {
    if (key.size() != kAttributionKeyLength) return false;
    for (char c : key) {
        // Stricter than LettersAndDigits: a lower-case letter fails.
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Also the default of BriskoConfig::attributionToken, so it runs whenever a BriskoConfig is
// default-constructed, including the member inside BriskoSdk. The asset store must be usable by
// then unless the variable is set.
std::string BriskoSettings::AttributionKey() {
    if (const char* fromEnvironment = std::getenv(kAttributionKeyVariable);
        fromEnvironment && *fromEnvironment) {
        if (IsValidAttributionKey(fromEnvironment)) return fromEnvironment;
        Engine::Log::Warning(std::string(kAttributionKeyVariable) + " is not 32 capital letters and digits" +
                             kNoKey);
        return {};
    }
    Engine::AssetStore& store = Engine::Assets::Store();
    const auto path = Engine::NormalizeAssetPath(kSettingsPath);
    const std::string file = store.DisplayName(*path);
    if (!store.Exists(*path)) {
        Engine::Log::Warning("Publisher settings " + file + " not found" + kNoKey);
        return {};
    }
    const auto document = store.LoadSecretJson(*path);
    if (!document) {
        Engine::Log::Warning("Publisher settings " + file + " cannot be read" + kNoKey);
        return {};
    }
    // Read by hand, not through the located reader: its errors quote the value they met.
    const nlohmann::json* field = nullptr;
    // field points into document, so it is good only while document lives.
    if (document->is_object()) {
        if (auto it = document->find(kAttributionKeyField); it != document->end()) field = &*it;
    }
    if (field && field->is_string() && IsValidAttributionKey(field->get<std::string>())) {
        return field->get<std::string>();
    }
    Engine::Log::Warning(file + ": " + kAttributionKeyField +
                         " is not a string of 32 capital letters and digits" + kNoKey);
    return {};
}

bool BriskoSettings::IsValidAppKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxAppKeyLength && LettersAndDigits(key);
}

bool BriskoSettings::IsValidAppSecret(const std::string& secret) {
    return secret.size() == kAppSecretLength && LettersAndDigits(secret);
}

// For Android the field is androidAppKey and the variable POPFOLD_BRISKO_ANDROIDAPPKEY.
std::string BriskoSettings::AppKey(Platform platform) {
    return ReadSecretSetting(std::string(PlatformName(platform)) + "AppKey", &IsValidAppKey,
                             "1 to 16 letters and digits");
}

std::string BriskoSettings::AppSecret(Platform platform) {
    return ReadSecretSetting(std::string(PlatformName(platform)) + "AppSecret", &IsValidAppSecret,
                             "32 letters and digits");
}
