/*
 * Reads two strings from one JSON settings document: the access word for the package mode and the
 * desktop's custom settings text, which an environment variable can replace. LoadDocument supplies
 * the document or logs why it cannot, and Field picks a member from it. Nothing is cached in these
 * functions, so a repeated call can repeat its warning.
 */
#include "platform/AndroidSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

// The settings document, or none with a warning naming the file.
std::shared_ptr<const nlohmann::json> LoadDocument(const char* consequence) {
    Engine::AssetStore& store = Engine::Assets::Store();
    const auto path = Engine::NormalizeAssetPath(AndroidSettings::kSettingsPath);
    const std::string file = store.DisplayName(*path);
    if (!store.Exists(*path)) {
        Engine::Log::Warning("Android settings " + file + " not found" + consequence);
        return nullptr;
    }
    auto document = store.LoadJson(*path);
    // Anything but an object is refused here, because Field looks members up by name.
    if (!document || !document->is_object()) {
        Engine::Log::Warning("Android settings " + file + " cannot be read" + consequence);
        return nullptr;
    }
    return document;
}

// The result points into the document, so the caller must keep the document alive while using it.
const nlohmann::json* Field(const nlohmann::json& document, const char* name) {
    auto it = document.find(name);
    return it == document.end() ? nullptr : &*it;
}

}  // namespace

// Besides digits and capitals, this refuses the "_" and "|" that AndroidManager::ParseSettings
// splits on, so an accepted word cannot be cut in two there.
bool AndroidSettings::IsValidPackageModeWord(const std::string& word) {
    if (word.size() != kPackageModeWordLength) return false;
    for (char c : word) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

std::string AndroidSettings::PackageModeWord() {
    const char* const consequence = "; no build reads as a test build";
    auto document = LoadDocument(consequence);
    if (!document) return {};
    // Read by hand: the located reader's errors would quote the value.
    const nlohmann::json* field = Field(*document, kPackageModeWordField);
    if (field && field->is_string() && IsValidPackageModeWord(field->get<std::string>())) {
        return field->get<std::string>();
    }
    // A missing field, a value that is not a string and a malformed word all end here. The message
    // names the field but leaves the value out.
    Engine::Log::Warning(Engine::Assets::Store().DisplayName(*Engine::NormalizeAssetPath(kSettingsPath)) +
                         ": " + kPackageModeWordField + " is not nine lower-case letters" + consequence);
    return {};
}

std::optional<std::string> AndroidSettings::DesktopCustomSettings() {
    // A variable that is set wins even when it is empty, and the document is then not loaded.
    if (const char* fromEnvironment = std::getenv(kCustomSettingsVariable))
        return std::string(fromEnvironment);
    auto document = LoadDocument("; the build has no settings");
    if (!document) return std::nullopt;
    const nlohmann::json* field = Field(*document, kCustomSettingsField);
    // A missing field is accepted silently; only one of the wrong type is logged.
    if (!field) return std::nullopt;
    if (!field->is_string()) {
        Engine::Log::Warning(Engine::Assets::Store().DisplayName(*Engine::NormalizeAssetPath(kSettingsPath)) +
                             ": " + kCustomSettingsField + " is not a string; the build has no settings");
        return std::nullopt;
    }
    return field->get<std::string>();
}
