#include "sdk/BriskoSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

const char* const kNoKey = "; the attribution service gets no key";

}  // namespace

bool BriskoSettings::IsValidAttributionKey(const std::string& key) {
    if (key.size() != kAttributionKeyLength) return false;
    for (char c : key) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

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
