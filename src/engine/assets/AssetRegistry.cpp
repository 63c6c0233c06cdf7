/*
 * Keeps the process-wide tables of asset types, component types and code-built templates, looked
 * up by name, path or C++ type. One mutex guards them all: a registration adds or replaces its
 * entry under it, and a lookup copies a shared pointer or string out under it. A result therefore
 * stays valid after the same name is registered again. Template paths are normalised on
 * registration, so lookups must bring the normalised form.
 */
#include "engine/assets/AssetRegistry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/assets/AssetPath.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a std::string_view without building a std::string first.
    std::map<std::string, std::shared_ptr<const AssetTypeInfo>, std::less<>> assetTypes;
    std::unordered_map<std::type_index, std::string> assetTypeNames;
    std::map<std::string, std::shared_ptr<const ComponentTypeInfo>, std::less<>> componentTypes;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};

// Built on first use, so registrations made during static initialisation find it ready.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// The map must be one of the registry's own, since that is the mutex locked here. Calling this
// with the mutex already held would deadlock or worse, as std::mutex is not recursive.
template <class Map>
auto FindIn(Map& map, std::string_view key) -> typename Map::mapped_type {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

void AssetRegistry::RegisterAssetType(AssetTypeInfo info) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // Copied out first: info is moved into the stored entry below, while the name is still needed
    // for both maps.
    std::string name = info.name;
    r.assetTypeNames.insert_or_assign(info.type, name);
    r.assetTypes.insert_or_assign(std::move(name), std::make_shared<const AssetTypeInfo>(std::move(info)));
}

std::shared_ptr<const AssetTypeInfo> AssetRegistry::FindAssetType(std::string_view name) {
    return FindIn(GetRegistry().assetTypes, name);
}

std::string AssetRegistry::AssetTypeName(std::type_index type) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.assetTypeNames.find(type);
    return it == r.assetTypeNames.end() ? std::string() : it->second;
}

void AssetRegistry::RegisterComponentType(ComponentTypeInfo info) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    std::string name = info.name;
    r.componentTypes.insert_or_assign(std::move(name),
                                      std::make_shared<const ComponentTypeInfo>(std::move(info)));
}

std::shared_ptr<const ComponentTypeInfo> AssetRegistry::FindComponentType(std::string_view name) {
    return FindIn(GetRegistry().componentTypes, name);
}

bool AssetRegistry::RegisterTemplate(std::string_view path, Template::Builder builder) {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) {
        Log::Error("Invalid template path: \"" + std::string(path) + "\"");
        return false;
    }
    // Built before the lock is taken, and before *normalized is moved into the map as the key.
    auto tmpl = std::make_shared<const Template>(*normalized, std::move(builder));
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.templates.insert_or_assign(std::move(*normalized), std::move(tmpl));
    return true;
}

std::shared_ptr<const Template> AssetRegistry::FindTemplate(std::string_view normalizedPath) {
    return FindIn(GetRegistry().templates, normalizedPath);
}

}  // namespace Engine
