/*
 * Shares meshes by key through reference-counted pointers, so dropping or replacing an entry
 * leaves a mesh alive for its other holders.
 */
#include "engine/render/MeshCache.h"

namespace Engine {

MeshPtr MeshCache::GetOrBuild(const std::string& key, const Builder& build) {
    if (auto it = m_meshes.find(key); it != m_meshes.end()) return it->second;
    if (!build) return nullptr;
    // No iterator is held across the build, so a builder may use the cache itself.
    std::shared_ptr<Mesh> mesh = build();
    if (!mesh) return nullptr;
    if (mesh->name.empty()) mesh->name = key;
    // If the builder itself cached this key, emplace keeps that mesh and the new one is dropped.
    return m_meshes.emplace(key, std::move(mesh)).first->second;
}

MeshPtr MeshCache::Find(const std::string& key) const {
    auto it = m_meshes.find(key);
    return it == m_meshes.end() ? nullptr : it->second;
}

void MeshCache::Put(const std::string& key, MeshPtr mesh) {
    if (!mesh) {
        m_meshes.erase(key);
        return;
    }
    m_meshes[key] = std::move(mesh);
}

bool MeshCache::Remove(const std::string& key) {
    return m_meshes.erase(key) != 0;
}

std::size_t MeshCache::ReleaseUnused() {
    // A count of 1 is the map's own reference; weak pointers don't add to it.
    return std::erase_if(m_meshes, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace Engine
