#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Ray.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"

class btBvhTriangleMeshShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
struct btDbvtBroadphase;
class btDefaultCollisionConfiguration;
struct btOverlapFilterCallback;

namespace Engine {

class Collider;

// The collision world: every collider that is enabled on an active object, in a bounding-volume
// tree, for rays and trigger overlaps. There are no dynamics; objects move only because their
// transforms do. Created on first use by the first collider or query.
class PhysicsWorld final : public RuntimeModule {
public:
    // A ray with no limit is cut here: far beyond anything on the table, and short enough that the
    // hit fraction along it keeps plenty of precision in floats.
    static constexpr float kUnlimitedRayLength = 1e5f;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Nearest hit along the ray within maxDistance. Triggers are skipped unless included; a
    // collider that contains the origin is not hit from inside.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kNoLimit, bool includeTriggers = false);
    // Every collider the ray crosses (its nearest point on each), nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kNoLimit,
                                       bool includeTriggers = false);

    // Copies the world pose of every collider whose transform changed since the last sync. Queries
    // and the physics step call it first; it costs nothing when no transform anywhere and no
    // collider shape changed since the last sync (a sweep of many rays in one frame syncs once),
    // and one matrix compare per unchanged collider otherwise.
    void SyncTransforms();

    // Finds the pairs (at least one a trigger) that started overlapping since the last call and
    // calls OnTriggerEnter on both sides. Runs after the components in every physics step.
    void UpdateTriggers();

    std::size_t ColliderCount() const { return m_colliders.size(); }
    btCollisionWorld& CollisionWorld() { return *m_world; }

    // The triangle shape of a mesh, shared by every collider of that mesh: cached by mesh Id while
    // the mesh lives, rebuilt if its Version changed. Null for a mesh with no valid triangles.
    std::shared_ptr<btBvhTriangleMeshShape> MeshShape(const MeshPtr& mesh);

private:
    friend class Collider;
    struct MeshEntry;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    // The sync state sits here, packed, so that the pass over unchanged colliders reads one
    // transform each and nothing else.
    struct Entry {
        Handle<Collider> collider;
        const Transform* transform;  // the collider's own; it outlives the collider
        glm::mat4 synced;
        bool dirty;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkDirty(Collider& collider);
    Collider* ColliderOf(const btCollisionObject* object) const;
    RaycastHit MakeHit(Collider& collider, const Ray& ray, float distance, const glm::vec3& normal) const;
    static void NotifyEnter(const Handle<Collider>& self, const Handle<Collider>& other);

    Runtime& m_runtime;
    // Declared in construction order; the world goes first on destruction.
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btOverlapFilterCallback> m_pairFilter;
    std::unique_ptr<btCollisionWorld> m_world;

    std::vector<Entry> m_colliders;  // Collider::m_slot indexes it
    // Transform::WorldChangeCount at the last full sync, and whether a shape changed since.
    std::uint64_t m_syncedChangeCount = 0;
    bool m_syncValid = false;
    std::size_t m_triggerCount = 0;
    std::vector<PairKey> m_touching;  // sorted; the trigger pairs overlapping at the last step
    std::unordered_map<std::uint64_t, std::unique_ptr<MeshEntry>> m_meshShapes;
    int m_hookId = 0;
};

}  // namespace Engine
