#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Template.h"

namespace Engine {

class Component;
class DataAsset;
class GameObject;
class JsonReader;

struct AssetTypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
};

// How a data template makes one of its components: add it to an object, or make a loose one to
// check the authored fields when the template loads, then read the fields into it.
struct ComponentTypeInfo {
    std::string name;
    std::function<Component&(GameObject&)> add;
    std::function<std::unique_ptr<Component>()> createLoose;
    std::function<void(Component&, JsonReader&)> read;
};

// The names that content files may use, shared by every runtime of the process: data asset types,
// component types for data templates, and templates built by C++ code. Registering a name again
// replaces the earlier entry.
class AssetRegistry {
public:
    static void RegisterAssetType(AssetTypeInfo info);
    static std::shared_ptr<const AssetTypeInfo> FindAssetType(std::string_view name);
    // The registered name of a data asset type; empty when it has none.
    static std::string AssetTypeName(std::type_index type);

    static void RegisterComponentType(ComponentTypeInfo info);
    static std::shared_ptr<const ComponentTypeInfo> FindComponentType(std::string_view name);

    // Returns false (and logs an error) for a path that is not a valid asset path.
    static bool RegisterTemplate(std::string_view path, Template::Builder builder);
    static std::shared_ptr<const Template> FindTemplate(std::string_view normalizedPath);
};

}  // namespace Engine
