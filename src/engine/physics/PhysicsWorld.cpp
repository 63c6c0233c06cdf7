/*
 * Keeps a Bullet collision world in step with the engine's colliders and answers ray queries and
 * trigger overlaps from it. Colliders sit in a dense list, and each one's slot is also written
 * into its Bullet object, which is how a Bullet result leads back to a collider. Ray queries and
 * the trigger pass sync poses with the transforms before they ask Bullet anything. The trigger
 * pass compares the touching pairs with those of the pass before and tells listeners about the new
 * ones only. Triangle trees are cached per mesh and shared between colliders.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"

namespace Engine {

namespace {

// Kept on the Bullet object itself, so the filters below can tell a trigger without looking up its
// Collider.
constexpr int kTriggerFlag = btCollisionObject::CF_NO_CONTACT_RESPONSE;
// After the components' physics step, so triggers see where this step left things.
constexpr int kTriggerHookOrder = 100;

bool IsTriggerObject(const btCollisionObject* object) {
    return (object->getCollisionFlags() & kTriggerFlag) != 0;
}

// Only pairs with a trigger are worth a narrow phase: solid against solid reports nothing here.
struct TriggerPairFilter final : btOverlapFilterCallback {
    // Once installed, this replaces Bullet's own group and mask test for pairs. Ray tests do not
    // go through it, so solid colliders can still be hit.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return IsTriggerObject(static_cast<const btCollisionObject*>(a->m_clientObject)) ||
               IsTriggerObject(static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet rotates a scaled mesh's unscaled triangle normal into the world; with non-uniform scale
// the true normal also needs the inverse scale.
glm::vec3 UnitWorldNormal(const btCollisionObject* object, const btVector3& reported) {
    btVector3 n = reported;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        const btMatrix3x3& basis = object->getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so this brings the normal into the object's
        // axes, where the scale applies. With scale (2, 1, 1), a normal along (1, 1, 0) becomes
        // (0.5, 1, 0), tilted away from the stretched axis, before it is rotated back.
        btVector3 local = basis.transpose() * n;
        local = local / shape->getLocalScaling();
        n = basis * local;
    }
    const btScalar length = n.length();
    // A normal without length gives zero here instead of a division by zero.
    return length > 0 ? ToGlm(n / length) : glm::vec3(0.0f);
}

struct RayFilter {
    bool includeTriggers;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        return includeTriggers ||
               !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

struct NearestRayCallback final : btCollisionWorld::RayResultCallback {
    explicit NearestRayCallback(bool includeTriggers) : filter{includeTriggers} {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's group and mask test still applies; a trigger that is not wanted is dropped
        // before its shape is tested.
        return RayResultCallback::needsCollision(proxy) && filter.Accepts(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Lowering the closest fraction shortens the rest of the ray, so a later result is a
        // nearer one and may simply overwrite this one.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        normal = UnitWorldNormal(m_collisionObject, n);
        return result.m_hitFraction;
    }

    RayFilter filter;
    glm::vec3 normal{0.0f};
};

// Keeps the nearest hit of each object: a mesh reports every triangle the ray crosses.
struct AllRayCallback final : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        glm::vec3 normal;
    };
    explicit AllRayCallback(bool includeTriggers) : filter{includeTriggers} {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && filter.Accepts(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        m_collisionObject = object;
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Hit hit{object, result.m_hitFraction, UnitWorldNormal(object, n)};
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.object == object; });
        if (it == hits.end()) {
            hits.push_back(hit);
        } else if (hit.fraction < it->fraction) {
            *it = hit;
        }
        // Keep the whole ray in play for the others.
        return m_closestHitFraction;
    }

    RayFilter filter;
    std::vector<Hit> hits;
};

// A ray cut to the reach that queries use; false when it cannot hit anything.
bool Prepare(const Ray& ray, float maxDistance, glm::vec3& direction, float& reach) {
    // Written as a negated comparison so that a NaN length fails as well as a zero one. The
    // infinite case needs its own test, as dividing by it would lose the direction.
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    if (!(maxDistance > 0.0f)) return false;  // also rejects NaN
    direction = ray.direction / length;
    // Bullet wants an end point rather than a direction, so even an unlimited ray needs a finite
    // length.
    reach = std::min(maxDistance, PhysicsWorld::kUnlimitedRayLength);
    return true;
}

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// The triangles copied out of the mesh (Bullet reads them in place) and the tree built over them.
struct PhysicsWorld::MeshEntry {
    // Weak, so the cache does not keep a mesh alive; its expiry is what lets MeshShape drop the
    // entry.
    std::weak_ptr<const Mesh> mesh;
    std::uint32_t version = 0;
    std::shared_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

// Members are destroyed in reverse order, so the shape goes before the array it reads, and the
// array before the vectors it points into. Keep this order when adding members.
struct TriangleData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Returns null, after logging, for a mesh with no whole triangle or with an index out of range.
// Indices left over after the last whole triangle are ignored: 8 indices make 2 triangles and the
// last 2 are not read.
std::shared_ptr<btBvhTriangleMeshShape> BuildMeshShape(const Mesh& mesh) {
    const std::size_t vertexCount = mesh.positions.size();
    const std::size_t triangleCount = mesh.indices.size() / 3;
    if (triangleCount == 0) {
        Log::Warning("MeshCollider: mesh '" + mesh.name + "' has no triangles");
        return nullptr;
    }
    auto data = std::make_shared<TriangleData>();
    data->vertices.reserve(vertexCount * 3);
    for (const auto& p : mesh.positions) {
        data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
    }
    data->indices.reserve(triangleCount * 3);
    for (std::size_t i = 0; i < triangleCount * 3; ++i) {
        // Bullet does not check indices itself, so a bad one would make it read beyond the vertex
        // array.
        if (mesh.indices[i] >= vertexCount) {
            Log::Error("MeshCollider: mesh '" + mesh.name + "' has an index past its vertices");
            return nullptr;
        }
        data->indices.push_back(static_cast<int>(mesh.indices[i]));
    }
    // The array stores raw pointers into both vectors, so they must not grow or be replaced from
    // here on. Moving the shared pointer later leaves the vectors where they are.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
    // Fetched before `data` is moved from in the return statement.
    btBvhTriangleMeshShape* shape = data->shape.get();
    // The shape shares ownership of the arrays it reads.
    return std::shared_ptr<btBvhTriangleMeshShape>(std::move(data), shape);
}

}  // namespace

// The Bullet objects hold raw pointers to one another, so the configuration, dispatcher and
// broadphase must be built before m_world and outlive it. The order of the members in the class
// decides that, not the order of this list.
PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : m_runtime(runtime),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_pairFilter(std::make_unique<TriggerPairFilter>()),
      m_world(
          std::make_unique<btCollisionWorld>(m_dispatcher.get(), m_broadphase.get(), m_configuration.get())) {
    m_world->getPairCache()->setOverlapFilterCallback(m_pairFilter.get());
    m_hookId = m_runtime.AddPhaseHook(
        FramePhase::Physics, [this] { UpdateTriggers(); }, kTriggerHookOrder);
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures `this`, so it goes before anything it uses is torn down.
    m_runtime.RemovePhaseHook(m_hookId);
    // Colliders normally leave before the world goes; any still here must not point at it.
    for (auto& entry : m_colliders) {
        if (Collider* c = entry.collider.Get()) {
            m_world->removeCollisionObject(c->m_object.get());
            c->m_world = nullptr;
        }
    }
    m_colliders.clear();
}

// Expects a collider that is not in a world yet and has a shape, as JoinWorld ensures. Shape, pose
// and trigger flag are all set before addCollisionObject, because Bullet computes the bounding box
// and may filter pairs as the object goes in.
void PhysicsWorld::Add(Collider& collider) {
    btCollisionObject* object = collider.m_object.get();
    object->setCollisionShape(collider.Shape());
    const Transform& transform = collider.GetTransform();
    collider.ApplyPose(transform.LocalToWorldMatrix());
    int flags = object->getCollisionFlags() & ~kTriggerFlag;
    if (collider.m_isTrigger) flags |= kTriggerFlag;
    object->setCollisionFlags(flags);
    collider.m_slot = m_colliders.size();
    object->setUserIndex(static_cast<int>(collider.m_slot));
    m_colliders.push_back({Handle<Collider>(collider), &transform, transform.LocalToWorldMatrix(), false});
    m_world->addCollisionObject(object);
    collider.m_world = this;
    if (collider.m_isTrigger) ++m_triggerCount;
}

// Both flags are needed. A resize leaves the matrix and the global change count as they were, so
// `dirty` gets this entry past the matrix comparison and clearing m_syncValid gets the next sync
// past its early return. The collider must be in this world, or its slot means nothing.
void PhysicsWorld::MarkDirty(Collider& collider) {
    m_colliders[collider.m_slot].dirty = true;
    m_syncValid = false;
}

void PhysicsWorld::Remove(Collider& collider) {
    btCollisionObject* object = collider.m_object.get();
    m_world->removeCollisionObject(object);
    const std::size_t slot = collider.m_slot;
    if (slot + 1 != m_colliders.size()) {
        // The last entry fills the gap, so the list stays dense. Removing slot 1 of 4 moves entry
        // 3 into slot 1, and both copies of its slot number must follow or ColliderOf would no
        // longer find it.
        m_colliders[slot] = m_colliders.back();
        if (Collider* moved = m_colliders[slot].collider.Get()) {
            moved->m_slot = slot;
            moved->m_object->setUserIndex(static_cast<int>(slot));
        }
    }
    m_colliders.pop_back();
    object->setUserIndex(-1);
    collider.m_world = nullptr;
    // Relies on the flag still being what it was when the collider was added; SetIsTrigger leaves
    // the world before changing it for this reason.
    if (collider.m_isTrigger) --m_triggerCount;
}

// Gives null for an object that has left the world (index -1), for a slot past the end and for a
// collider that is gone. The final comparison makes sure the slot still belongs to this very
// object.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object) const {
    const int slot = object->getUserIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_colliders.size()) return nullptr;
    Collider* c = m_colliders[static_cast<std::size_t>(slot)].collider.Get();
    return (c && c->m_object.get() == object) ? c : nullptr;
}

void PhysicsWorld::SyncTransforms() {
    // Added colliders take their pose on joining and removed ones need nothing, so only a
    // transform change or a shape change can leave a pose behind.
    const std::uint64_t changes = Transform::WorldChangeCount();
    // The count covers transforms in general, not just those with colliders, so a change elsewhere
    // also starts a pass; the matrix comparison then skips the colliders that stayed put.
    if (m_syncValid && changes == m_syncedChangeCount) return;
    for (auto& entry : m_colliders) {
        const glm::mat4& m = entry.transform->LocalToWorldMatrix();
        // Bitwise: an untouched matrix is the common case, and this is a few instructions.
        if (!entry.dirty && std::memcmp(&m, &entry.synced, sizeof m) == 0) continue;
        Collider* c = entry.collider.Get();
        if (!c) continue;
        c->ApplyPose(m);
        entry.synced = m;
        entry.dirty = false;
        // Bullet culls by bounding box first, so with the old box a query could miss the collider
        // at its new pose.
        m_world->updateSingleAabb(c->m_object.get());
    }
    // Reading the matrices changes nothing, so the count taken before the pass still holds.
    m_syncedChangeCount = changes;
    m_syncValid = true;
}

// `ray` must have a unit direction, so that `distance` is a length in world units along it.
RaycastHit PhysicsWorld::MakeHit(Collider& collider, const Ray& ray, float distance,
                                 const glm::vec3& normal) const {
    RaycastHit hit;
    hit.collider = &collider;
    hit.gameObject = &collider.GetGameObject();
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    return hit;
}

// Writes `hit` only when it returns true; after a miss the caller's value is untouched.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool includeTriggers) {
    glm::vec3 direction;
    float reach = 0;
    if (!Prepare(ray, maxDistance, direction, reach)) return false;
    SyncTransforms();
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * reach);
    NearestRayCallback callback(includeTriggers);
    m_world->rayTest(from, to, callback);
    if (!callback.m_collisionObject) return false;
    Collider* collider = ColliderOf(callback.m_collisionObject);
    if (!collider) return false;
    // The fraction is relative to the shortened ray: 0.25 with a reach of 200 is a distance of 50.
    hit = MakeHit(*collider, Ray{ray.origin, direction}, callback.m_closestHitFraction * reach,
                  callback.normal);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, bool includeTriggers) {
    std::vector<RaycastHit> out;
    glm::vec3 direction;
    float reach = 0;
    if (!Prepare(ray, maxDistance, direction, reach)) return out;
    SyncTransforms();
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * reach);
    AllRayCallback callback(includeTriggers);
    m_world->rayTest(from, to, callback);
    const Ray unit{ray.origin, direction};
    for (const auto& h : callback.hits) {
        if (Collider* collider = ColliderOf(h.object))
            out.push_back(MakeHit(*collider, unit, h.fraction * reach, h.normal));
    }
    // Bullet reports objects in the order its tree visits them, not by distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

void PhysicsWorld::UpdateTriggers() {
    // Without triggers the pair filter lets nothing through, so there is no overlap to find.
    // Forgetting the old pairs means they count as new if a trigger comes back.
    if (m_triggerCount == 0) {
        m_touching.clear();
        return;
    }
    SyncTransforms();
    m_world->performDiscreteCollisionDetection();

    struct Pair {
        PairKey key;
        Handle<Collider> a, b;
    };
    std::vector<Pair> now;
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        bool overlapping = false;
        for (int p = 0; p < manifold->getNumContacts() && !overlapping; ++p) {
            // Bullet also keeps contact points for shapes that are close but still apart, with a
            // positive distance: 0.01 is a gap, -0.01 an overlap.
            overlapping = manifold->getContactPoint(p).getDistance() <= 0;
        }
        if (!overlapping) continue;
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (!a || !b) continue;
        // Bullet may list the two bodies either way round. With the lower id first, ids 7 and 3
        // give the key {3, 7} in each case, so a pair is recognised from one pass to the next.
        if (b->m_id < a->m_id) std::swap(a, b);
        now.push_back({{a->m_id, b->m_id}, a, b});
    }
    // The sorting serves twice: std::unique removes only neighbouring duplicates, and the next
    // pass runs a binary search over these keys.
    std::sort(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    now.erase(
        std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        now.end());

    std::vector<Pair> entered;
    std::vector<PairKey> keys;
    keys.reserve(now.size());
    for (auto& pair : now) {
        keys.push_back(pair.key);
        // If {1, 2} was touching before and now {1, 2} and {1, 3} are, only {1, 3} is new. A pair
        // that has separated is missing from `keys`, so it counts as new when it touches again.
        if (!std::binary_search(m_touching.begin(), m_touching.end(), pair.key)) entered.push_back(pair);
    }
    // Stored before any listener runs, so the record is complete whatever they do. The loop below
    // works on a local list of handles.
    m_touching = std::move(keys);

    // Listeners may disable, move or destroy anything, this world's lists included.
    for (const auto& pair : entered) {
        // Each side is told about the other. The second call checks both handles afresh, as
        // listeners in the first may have removed either collider.
        NotifyEnter(pair.a, pair.b);
        NotifyEnter(pair.b, pair.a);
    }
}

void PhysicsWorld::NotifyEnter(const Handle<Collider>& self, const Handle<Collider>& other) {
    // A collider that an earlier listener disabled overlaps nothing any more.
    Collider* owner = self.Get();
    if (!owner || !owner->InWorld() || !other || !other->InWorld()) return;
    std::vector<Handle<Component>> components;
    // A copy of the component list, as handles, because a listener may add or remove components
    // while the loop runs.
    for (const auto& c : owner->GetGameObject().Components()) components.emplace_back(c.get());
    for (const auto& handle : components) {
        Component* component = handle.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<TriggerListener*>(component);
        if (!listener) continue;
        // Looked up again for each listener; once the other collider is gone or out of the world,
        // the remaining listeners have nothing to hear about.
        Collider* target = other.Get();
        if (!target || !target->InWorld()) return;
        listener->OnTriggerEnter(*target);
    }
}

// Returns the shared tree for a mesh, building it on first use and again when the mesh's version
// has changed. Colliders holding the earlier tree share its ownership, so it stays valid for them
// until they let go. Null for a null mesh or one that cannot be built.
std::shared_ptr<btBvhTriangleMeshShape> PhysicsWorld::MeshShape(const MeshPtr& mesh) {
    if (!mesh) return nullptr;
    // Drop the shapes of meshes that are gone; their ids never come back.
    for (auto it = m_meshShapes.begin(); it != m_meshShapes.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = it->second->mesh.expired() ? m_meshShapes.erase(it) : std::next(it);
    }
    auto& entry = m_meshShapes[mesh->Id()];
    if (!entry) entry = std::make_unique<MeshEntry>();
    // A failed build leaves the shape null, so the next request for that mesh tries again.
    if (!entry->shape || entry->version != mesh->Version()) {
        entry->mesh = mesh;
        entry->version = mesh->Version();
        entry->shape = BuildMeshShape(*mesh);
    }
    return entry->shape;
}

}  // namespace Engine
