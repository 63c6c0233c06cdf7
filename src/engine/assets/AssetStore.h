#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/events/Subscription.h"

namespace Engine {

// The runtime's content cache: data assets (one instance per path, kept for the whole run),
// templates and raw JSON documents, all read from <content root>/<path>.json. A missing file logs
// the warning "Asset not found: <path>"; a file that cannot be used logs an error naming the file,
// the field and what was expected. Either way the caller gets none. Reach it through Assets.
class AssetStore final : public RuntimeModule {
public:
    explicit AssetStore(Runtime& runtime);
    ~AssetStore() override;

    // Where content is read from; found by ContentLocator unless changed (empty when it found
    // none). Already cached assets stay.
    void SetContentRoot(std::filesystem::path root) { m_root = std::move(root); }
    const std::filesystem::path& ContentRoot() const { return m_root; }

    template <class T>
    T* Load(std::string_view path) {
        return static_cast<T*>(LoadData(path, TypeCheckFor<T>(), false));
    }
    // Every asset of type T under the folder (recursively; empty for the whole root), in path order
    // with numbers by value ("level2" before "level10"). Files of other types are skipped.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (const std::string& path : ListPaths(folder)) {
            if (auto* asset = static_cast<T*>(LoadData(path, TypeCheckFor<T>(), true))) out.push_back(asset);
        }
        return out;
    }

    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // The parsed file, for content with a reader of its own. Cached until unused.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    // The same for a file that holds secrets: its errors say where, never what the text is.
    std::shared_ptr<const nlohmann::json> LoadSecretJson(std::string_view path);

    // The paths of every .json file under a folder, sorted as LoadAll sorts them.
    std::vector<std::string> ListPaths(std::string_view folder) const;
    bool Exists(std::string_view path) const;
    // How a file is named in messages: the content folder's own name, then the path
    // ("content/levels/level3.json").
    std::string DisplayName(std::string_view normalizedPath) const;

    // Drops the cached templates and JSON documents that nobody else holds; data assets stay.
    // Runs on the application's low-memory notification.
    void UnloadUnused();

private:
    struct TypeCheck {
        bool (*matches)(const DataAsset&);
        std::string (*name)();
    };
    template <class T>
    static TypeCheck TypeCheckFor() {
        static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from Engine::DataAsset");
        return {&Matches<T>, [] { return TypeName(std::type_index(typeid(T))); }};
    }
    template <class T>
    static bool Matches(const DataAsset& asset) {
        if constexpr (std::is_same_v<T, DataAsset>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&asset) != nullptr;
        }
    }
    static std::string TypeName(std::type_index type);

    // Casts are done by the caller; the returned asset passed check.matches. quietMismatch skips
    // (without a message) files that hold another type or a template.
    DataAsset* LoadData(std::string_view path, const TypeCheck& check, bool quietMismatch);
    DataAsset* Checked(DataAsset& asset, const std::string& path, const TypeCheck& check, bool quiet) const;
    std::filesystem::path FileOf(const std::string& normalizedPath) const;
    // Reads and parses a file; logs and gives none when it is missing or not JSON (see JsonText).
    std::shared_ptr<nlohmann::json> ReadDocument(const std::string& normalizedPath,
                                                 bool quoteText = true) const;

    std::filesystem::path m_root;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> m_dataAssets;
    std::unordered_map<std::string, std::shared_ptr<const Template>> m_templates;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> m_documents;
    std::vector<std::string> m_loading;  // data assets being read, outermost first
    Subscription m_onLowMemory;
};

}  // namespace Engine
