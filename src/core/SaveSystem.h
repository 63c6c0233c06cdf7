#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/SaveFile.h"
#include "core/TypeName.h"
#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"

namespace Quillmont::Core {

// Whole objects saved to files of their own in the persistent data folder. T takes part through
// nlohmann's ADL hooks to_json / from_json and must be default-constructible. A file is read back
// only as the type that wrote it: the type tag is T's declared
//   static constexpr std::string_view kSaveTypeName = "...";
// when it has one (so a renamed class keeps its files), else its C++ name.
template <class T>
class SaveSystem {
public:
    static constexpr std::string_view Format = ".quillmont";

    // Returns false (and logs why) when nothing was written.
    static bool SaveData(const T& data, const std::string& name) {
        const std::optional<std::string> path = SaveFile::PathFor(name, Format);
        if (!path) return false;
        std::string payload;
        try {
            payload = nlohmann::json(data).dump();
        } catch (const std::exception& e) {
            Engine::Log::Error("SaveSystem: cannot write " + TypeTag() + " to " + *path + ": " + e.what());
            return false;
        }
        return SaveFile::Write(*path, TypeTag(), payload);
    }

    static std::optional<T> LoadData(const std::string& name) {
        const std::optional<std::string> path = SaveFile::PathFor(name, Format);
        if (!path) return std::nullopt;
        const std::optional<std::string> payload = SaveFile::Read(*path, TypeTag());
        if (!payload) return std::nullopt;
        std::string error;
        const std::optional<nlohmann::json> json = Engine::JsonText::Parse(*payload, {}, error);
        if (!json) {
            Engine::Log::Error("SaveSystem: " + *path + " does not read as " + TypeTag() + ": " + error);
            return std::nullopt;
        }
        try {
            return json->template get<T>();
        } catch (const std::exception& e) {
            Engine::Log::Error("SaveSystem: " + *path + " does not read as " + TypeTag() + ": " + e.what());
            return std::nullopt;
        }
    }

    static std::string TypeTag() {
        if constexpr (requires { T::kSaveTypeName; }) {
            return std::string(std::string_view(T::kSaveTypeName));
        } else {
            return TypeName::Full<T>();
        }
    }
};

}  // namespace Quillmont::Core
