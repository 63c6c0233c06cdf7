#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Built meshes shared by shape key ("plate/heart/0.2", "dome/0.3/0.12"...), so hundreds of
// bubbles and pieces of one shape use one mesh and one GPU buffer. Cached meshes are const: a
// mesh that must change is built under a new key. Usable on its own or as a runtime module.
class MeshCache final : public RuntimeModule {
public:
    using Builder = std::function<std::shared_ptr<Mesh>()>;

    MeshCache() = default;
    explicit MeshCache(Runtime&) {}

    static MeshCache& Get() { return Runtime::Current().Module<MeshCache>(); }

    // The mesh under `key`, built by `build` the first time. A builder that returns nullptr
    // caches nothing (the next call tries again). A built mesh without a name takes the key.
    MeshPtr GetOrBuild(const std::string& key, const Builder& build);
    // nullptr when nothing is cached under `key`.
    MeshPtr Find(const std::string& key) const;
    // Replaces whatever `key` held; nullptr removes it.
    void Put(const std::string& key, MeshPtr mesh);
    bool Remove(const std::string& key);
    bool Contains(const std::string& key) const { return m_meshes.count(key) != 0; }

    std::size_t Size() const { return m_meshes.size(); }
    void Clear() { m_meshes.clear(); }
    // Drops the meshes nobody but the cache holds (after a level is left, say); returns how many.
    std::size_t ReleaseUnused();

private:
    std::unordered_map<std::string, MeshPtr> m_meshes;
};

}  // namespace Engine
