#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "core/TypeName.h"

// Typed access to the persistent key-value store. Nothing here flushes the store; writes become
// durable when it is saved (pause, quit, or an explicit Engine::Store::Get().Save()).
//
// Objects are stored as JSON text; a type takes part by giving nlohmann's ADL hooks
// to_json(nlohmann::json&, const T&) and from_json(const nlohmann::json&, T&).
class SaveService {
public:
    // true and the parsed object when the key holds JSON that reads as a T. A missing key gives
    // false quietly; text that is not JSON or not a T gives false and a warning naming the key.
    // Either way a failed read leaves result default-constructed.
    template <class T>
    static bool TryGetSavedValue(const std::string& key, T& result);

    // true when the key exists. A key holding another type still counts and reads as 0, 0.0 or
    // the empty string (with a warning naming the key).
    static bool TryGetSavedIntValue(const std::string& key, int& result);
    static bool TryGetSavedFloatValue(const std::string& key, float& result);
    static bool TryGetSavedStringValue(const std::string& key, std::string& result);

    // An int key whose valid values are min..max. A missing key reads as absent and stays missing.
    // Damage is repaired in the store, with one warning naming the key: a value of another type
    // becomes absent, one out of range the nearest bound. absent must lie in min..max.
    static int ReadIntInRange(const std::string& key, int absent, int min, int max);
    // Stores a repaired value, warning once with what was wrong with the old one.
    static void RepairIntValue(const std::string& key, int value, const std::string& what);
    // Whether the key holds an int (false for a missing key).
    static bool HoldsInt(const std::string& key);

    // Stores the object's JSON, indented, as a string.
    template <class T>
    static void SaveObject(const std::string& key, const T& obj);

    static void SaveStringValue(const std::string& key, const std::string& value);
    static void SaveIntValue(const std::string& key, int value);
    static void SaveFloatValue(const std::string& key, float value);
    static void DeleteValue(const std::string& key);

private:
    // The key's text parsed as JSON; none when the key is missing or (with a warning) not JSON.
    static std::optional<nlohmann::json> ReadJson(const std::string& key);
    static void WarnNotReadable(const std::string& key, const std::string& typeName, const std::string& why);
};

template <class T>
bool SaveService::TryGetSavedValue(const std::string& key, T& result) {
    result = T{};
    std::optional<nlohmann::json> json = ReadJson(key);
    if (!json) return false;
    try {
        T value = json->template get<T>();
        result = std::move(value);
        return true;
    } catch (const std::exception& e) {
        // A stored value from an older shape of T, or edited by hand: the game goes on with defaults.
        WarnNotReadable(key, Quillmont::Core::TypeName::Full<T>(), e.what());
        return false;
    }
}

template <class T>
void SaveService::SaveObject(const std::string& key, const T& obj) {
    const nlohmann::json json = obj;
    SaveStringValue(key, json.dump(4));
}
