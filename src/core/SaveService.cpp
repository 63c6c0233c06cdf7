/*
 * Reads and writes typed values in the key-value store and copes with keys that hold another type.
 * The store answers such a read with the caller's default, so a mismatch is found by asking twice
 * with different defaults. The TryGet readers only warn and leave the store alone, while
 * ReadIntInRange also writes a corrected value back. JSON objects travel as strings through the
 * same string reader and writer.
 */
#include "core/SaveService.h"

#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace {

void WarnWrongType(const std::string& key, const char* expected, const char* reading) {
    Engine::Log::Warning("SaveService: the stored value of \"" + key + "\" is not " + expected +
                         "; reading " + reading);
}

}  // namespace

// A stored string answers 0 and then 1, which triggers the warning; a genuine 0 answers 0 both
// times. The result is true in both cases, because only a missing key gives false.
bool SaveService::TryGetSavedIntValue(const std::string& key, int& result) {
    result = 0;
    Engine::Store& store = Engine::Store::Get();
    if (!store.HasKey(key)) return false;
    result = store.GetInt(key, 0);
    // Only a value of another type answers with the default it is given.
    if (result == 0 && store.GetInt(key, 1) == 1) WarnWrongType(key, "an int", "0");
    return true;
}

bool SaveService::TryGetSavedFloatValue(const std::string& key, float& result) {
    result = 0.0f;
    Engine::Store& store = Engine::Store::Get();
    if (!store.HasKey(key)) return false;
    result = store.GetFloat(key, 0.0f);
    if (result == 0.0f && store.GetFloat(key, 1.0f) == 1.0f) WarnWrongType(key, "a float", "0");
    return true;
}

bool SaveService::TryGetSavedStringValue(const std::string& key, std::string& result) {
    result.clear();
    Engine::Store& store = Engine::Store::Get();
    if (!store.HasKey(key)) return false;
    result = store.GetString(key, "");
    // A stored "?" cannot be mistaken for the default, since the second read happens only when the
    // first came back empty.
    if (result.empty() && store.GetString(key, "?") == "?") WarnWrongType(key, "a string", "\"\"");
    return true;
}

// Two probes are needed because one default could equal the stored value: a stored 0 fails the
// first test but passes the second, a stored 1 passes the first, and another type fails both.
bool SaveService::HoldsInt(const std::string& key) {
    Engine::Store& store = Engine::Store::Get();
    // Only a value of another type answers with whichever default it is given.
    return store.HasKey(key) && (store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1);
}

int SaveService::ReadIntInRange(const std::string& key, int absent, int min, int max) {
    Engine::Store& store = Engine::Store::Get();
    if (!store.HasKey(key)) return absent;
    // The type is checked before the range. Otherwise GetInt would answer with absent, which lies
    // within the bounds, and the damaged value would stay in the store unnoticed.
    if (!HoldsInt(key)) {
        RepairIntValue(key, absent, "is not an int");
        return absent;
    }
    const int value = store.GetInt(key, absent);
    if (value >= min && value <= max) return value;
    // With bounds 1..10, a stored 0 becomes 1 and a stored 14 becomes 10.
    const int repaired = value < min ? min : max;
    RepairIntValue(
        key, repaired,
        "is " + std::to_string(value) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
    return repaired;
}

// what completes the sentence of the warning, so it starts with a verb, as in "is not an int".
// Since the new value overwrites the old one, later reads find an int and do not warn again.
void SaveService::RepairIntValue(const std::string& key, int value, const std::string& what) {
    Engine::Log::Warning("SaveService: the stored value of \"" + key + "\" " + what + "; repaired to " +
                         std::to_string(value));
    Engine::Store::Get().SetInt(key, value);
}

void SaveService::SaveStringValue(const std::string& key, const std::string& value) {
    Engine::Store::Get().SetString(key, value);
}

void SaveService::SaveIntValue(const std::string& key, int value) {
    Engine::Store::Get().SetInt(key, value);
}

void SaveService::SaveFloatValue(const std::string& key, float value) {
    Engine::Store::Get().SetFloat(key, value);
}

void SaveService::DeleteValue(const std::string& key) {
    Engine::Store::Get().DeleteKey(key);
}

std::optional<nlohmann::json> SaveService::ReadJson(const std::string& key) {
    std::string text;
    // A missing key leaves here without a warning, before anything is parsed.
    if (!TryGetSavedStringValue(key, text)) return std::nullopt;
    std::string error;
    std::optional<nlohmann::json> json = Engine::JsonText::Parse(text, {}, error);
    if (!json) {
        Engine::Log::Warning("SaveService: the stored value of \"" + key + "\" is not valid JSON (" + error +
                             "); reading the default");
    }
    return json;
}

// TryGetSavedValue calls this when the text parsed as JSON but converting it to the requested type
// threw; why is the exception's text.
void SaveService::WarnNotReadable(const std::string& key, const std::string& typeName,
                                  const std::string& why) {
    Engine::Log::Warning("SaveService: the stored value of \"" + key + "\" does not read as " + typeName +
                         " (" + why + "); reading the default");
}
