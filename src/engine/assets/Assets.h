#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace Engine {

// The asset loader as game code sees it. Loads go to the current runtime's AssetStore (so each
// runtime, and each test, has its own cache); registrations are process-wide.
//
// Paths are relative to the content root without ".json": "levels/level1", "Data Manager",
// "Prefabs/Effects/Confetti". A data asset file holds "type": "<registered name>" and its fields
// at the top level; a template file holds "type": "Template" and the root node (see DataTemplate).
class Assets {
public:
    static AssetStore& Store() { return Runtime::Current().Module<AssetStore>(); }

    static void SetContentRoot(std::filesystem::path root) { Store().SetContentRoot(std::move(root)); }
    static const std::filesystem::path& ContentRoot() { return Store().ContentRoot(); }

    // ---- data assets ----
    // The one instance for the path, read and given its OnLoaded on first use. None (and a log
    // line naming the file and the fault) when missing, malformed or not a T.
    template <class T>
    static T* Load(std::string_view path) {
        return Store().Load<T>(path);
    }
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        return Store().LoadAll<T>(folder);
    }
    // A private copy that can be changed freely; it is not cached and keeps the original's Path().
    template <class T>
    static std::unique_ptr<T> Copy(const T& asset) {
        static_assert(std::is_base_of_v<DataAsset, T>, "only data assets are copied this way");
        std::unique_ptr<DataAsset> copy = asset.Clone();
        if (!dynamic_cast<T*>(copy.get())) return nullptr;  // a Clone that makes another type
        return std::unique_ptr<T>(static_cast<T*>(copy.release()));
    }
    // Reads a field that names another data asset by path; fails the reading asset when that one
    // cannot be loaded.
    template <class T>
    static T* Reference(const JsonReader& field) {
        const std::string path = field.String();
        T* asset = Load<T>(path);
        if (!asset) field.Error("expected the path of a loadable asset, \"" + path + "\" is not one");
        return asset;
    }

    // Makes "type": "<name>" in data asset files create a T.
    template <class T>
    static void RegisterType(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from Engine::DataAsset");
        static_assert(std::is_default_constructible_v<T>, "data assets need a default constructor");
        AssetRegistry::RegisterAssetType({std::move(name), std::type_index(typeid(T)),
                                          [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); }});
    }

    // ---- templates ----
    // Cached; C++ builders first, then content files. None (and a log line) when missing or malformed.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path) {
        return Store().LoadTemplate(path);
    }
    // Reads a field that names a template by path; fails the reading asset when it cannot be loaded.
    static std::shared_ptr<const Template> TemplateReference(const JsonReader& field);

    static void RegisterTemplate(std::string_view path, Template::Builder builder) {
        AssetRegistry::RegisterTemplate(path, std::move(builder));
    }

    // Lets data templates use "type": "<name>" components; T's fields come from
    // void T::Read(JsonReader&), or from the given reader.
    template <class T>
    static void RegisterComponent(std::string name) {
        RegisterComponent<T>(std::move(name),
                             [](T& component, JsonReader& reader) { component.Read(reader); });
    }
    template <class T>
    static void RegisterComponent(std::string name, std::function<void(T&, JsonReader&)> read) {
        static_assert(std::is_base_of_v<Component, T>, "template components derive from Engine::Component");
        AssetRegistry::RegisterComponentType(
            {std::move(name), [](GameObject& object) -> Component& { return object.AddComponent<T>(); },
             [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
             [read = std::move(read)](Component& c, JsonReader& reader) {
                 read(static_cast<T&>(c), reader);
             }});
    }

    // ---- raw documents ----
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path) {
        return Store().LoadJson(path);
    }

    static void UnloadUnused() { Store().UnloadUnused(); }
};

#define POPFOLD_ASSETS_CONCAT_INNER(a, b) a##b
#define POPFOLD_ASSETS_CONCAT(a, b) POPFOLD_ASSETS_CONCAT_INNER(a, b)

// Registers at static initialisation, in the file that defines the type (which must be linked in):
//   POPFOLD_DATA_ASSET(LevelInfos, "LevelInfos")
#define POPFOLD_DATA_ASSET(Type, Name)                                                        \
    namespace {                                                                               \
    [[maybe_unused]] const bool POPFOLD_ASSETS_CONCAT(kDataAssetRegistered_, __LINE__) = [] { \
        ::Engine::Assets::RegisterType<Type>(Name);                                           \
        return true;                                                                          \
    }();                                                                                      \
    }

//   POPFOLD_TEMPLATE_COMPONENT(Spinner, "Spinner")  (Spinner has void Read(Engine::JsonReader&))
#define POPFOLD_TEMPLATE_COMPONENT(Type, Name)                                                        \
    namespace {                                                                                       \
    [[maybe_unused]] const bool POPFOLD_ASSETS_CONCAT(kTemplateComponentRegistered_, __LINE__) = [] { \
        ::Engine::Assets::RegisterComponent<Type>(Name);                                              \
        return true;                                                                                  \
    }();                                                                                              \
    }

}  // namespace Engine
