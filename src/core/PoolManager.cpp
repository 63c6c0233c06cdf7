/*
 * Keeps one stack of inactive objects per asset path and lends them out. ActiveTemplate finds or
 * makes the pool, lets Take pop a free object or instantiate one, then has PoolObject::New place
 * and activate it. DeactiveTemplate is the way back: it deactivates the object and Push puts it on
 * the stack. The stack and each object's m_free flag change together, in Take and Push. Stack
 * entries are handles, so an object destroyed elsewhere leaves a stale entry that Take drops when
 * it reaches it.
 */
#include "core/PoolManager.h"

#include "core/PoolObject.h"
#include "core/TypeName.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/routines/Routines.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core {

namespace {

// Both parameters are taken by value, so the coroutine frame owns its own list across the waits.
// The manager is looked up again after each wait, and the routine ends if it has gone meanwhile.
Engine::Routine HandBackOnePerFrame(Engine::Handle<PoolManager> manager,
                                    std::vector<Engine::Handle<PoolObject>> objects) {
    for (const Engine::Handle<PoolObject>& handle : objects) {
        PoolManager* self = manager.Get();
        if (!self) co_return;
        // The list was taken when the routine started, so by now an object may be destroyed or
        // already back on the stack; both are skipped.
        if (PoolObject* object = handle.Get(); object && !object->IsFree()) self->DeactiveTemplate(*object);
        // Skipped entries wait a frame as well, so ten handles take ten frames whatever their
        // state.
        co_await Engine::Wait::NextFrame();
    }
}

}  // namespace

void PoolManager::Bind(Engine::ServiceContainer& container) {
    container.BindFromTemplate<PoolManager>([](Engine::Runtime& runtime) -> Engine::GameObject& {
        // Named as Instance() looks for it, so both reach the same manager.
        Engine::GameObject& object = runtime.CreateGameObject(TypeName::Full<PoolManager>());
        object.AddComponent<PoolManager>();
        return object;
    });
}

const PoolManager::Pool* PoolManager::FindPool(const std::string& path) const {
    auto it = dicPoolObject.find(path);
    return it == dicPoolObject.end() ? nullptr : &it->second;
}

// Stale handles are left out, so the result can be lower than the stack's size: three entries with
// one stale count as 2.
std::size_t PoolManager::FreeCount(const std::string& path) const {
    const Pool* pool = FindPool(path);
    if (!pool) return 0;
    std::size_t count = 0;
    for (const auto& handle : pool->stackPoolObjects) count += handle ? 1 : 0;
    return count;
}

// The template is loaded before the map entry is made, so a path that fails leaves no pool behind
// and the next request tries the load again.
PoolManager::Pool* PoolManager::CreatePool(const std::string& path, int defaultCounts) {
    std::shared_ptr<const Engine::Template> tmpl = Engine::Assets::LoadTemplate(path);
    if (!tmpl) {
        Engine::Log::Error("PoolManager: the template \"" + path +
                           "\" cannot be loaded, so nothing is pooled for it");
        return nullptr;
    }
    // References into a std::map stay valid when other paths are added, so callers can go on using
    // this pool by reference or pointer.
    Pool& pool = dicPoolObject[path];
    pool.path = path;
    pool.tmpl = std::move(tmpl);
    for (int i = 0; i < defaultCounts; ++i) {
        PoolObject* object = CreateObject(pool);
        // A failure here ends the prefill but still returns the pool; Take then finds no free
        // object and tries CreateObject itself.
        if (!object) break;
        object->Destroy();
        Push(pool, *object);
    }
    return &pool;
}

PoolObject* PoolManager::CreateObject(Pool& pool) {
    Engine::GameObject& root = GetRuntime().Module<Engine::ServiceContainer>().Instantiate(*pool.tmpl);
    auto* object = root.GetComponent<PoolObject>();
    if (!object) {
        Engine::Log::Error("PoolManager: the template \"" + pool.path + "\" has no PoolObject on its root");
        // Destroys the instance that was just made, since no pool would ever refer to it.
        GetRuntime().Destroy(root);
        return nullptr;
    }
    // DeactiveTemplate finds the pool through this path, and OnFrame reaches the manager through
    // the handle set next, so both must be in place before the object is lent out.
    object->Init(pool.path);
    object->m_manager = Engine::Handle<PoolManager>(this);
    return object;
}

// Pops from the top until a live object turns up, discarding stale entries on the way, and
// instantiates only when the stack runs out.
PoolObject* PoolManager::Take(Pool& pool) {
    while (!pool.stackPoolObjects.empty()) {
        Engine::Handle<PoolObject> top = pool.stackPoolObjects.back();
        pool.stackPoolObjects.pop_back();
        // One destroyed by someone else is simply gone from the pool.
        if (PoolObject* object = top.Get(); object && !object->IsDestroying()) {
            // Must be cleared here, or Push would ignore the object when it is next handed back.
            object->m_free = false;
            return object;
        }
    }
    return CreateObject(pool);
}

void PoolManager::Push(Pool& pool, PoolObject& object) {
    // A second hand-back stops here. Without this the object would sit on the stack twice and be
    // lent to two callers at once.
    if (object.m_free) return;
    object.m_free = true;
    pool.stackPoolObjects.emplace_back(&object);
}

// Searches the manager's direct children by name and makes the holder on first need, so repeated
// calls for "coin" reach the same "Pool_coin" object.
Engine::Transform& PoolManager::Holder(const std::string& path) {
    const std::string name = kHolderPrefix + path;
    Engine::Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Engine::Transform* child = self.GetChild(i);
        if (child && child->GetGameObject().Name() == name) return *child;
    }
    return GetRuntime().CreateGameObject(name, &self).GetTransform();
}

PoolObject* PoolManager::ActiveTemplate(const std::string& path, bool autoDestroy, float existTime,
                                        Engine::Transform* parent, const glm::vec3& pos,
                                        const glm::quat& rotate, bool useWorld, int defaultCounts) {
    auto it = dicPoolObject.find(path);
    // defaultCounts matters only when the pool is made; later requests for the same path ignore
    // it.
    Pool* pool = it != dicPoolObject.end() ? &it->second : CreatePool(path, defaultCounts);
    if (!pool) return nullptr;
    PoolObject* object = Take(*pool);
    if (!object) return nullptr;
    if (!parent) parent = &Holder(path);
    object->New(autoDestroy, existTime, parent, pos, rotate, useWorld);
    pool->node = Engine::Handle<Engine::Transform>(parent);
    return object;
}

// Deactivation happens even when no pool exists for the object's path; only the push depends on
// finding one.
void PoolManager::DeactiveTemplate(PoolObject& poolObject) {
    poolObject.Destroy();
    auto it = dicPoolObject.find(poolObject.Path());
    if (it != dicPoolObject.end()) Push(it->second, poolObject);
}

void PoolManager::DeactiveAllTemplate(const std::string& path) {
    auto it = dicPoolObject.find(path);
    if (it == dicPoolObject.end()) return;
    Engine::Transform* node = it->second.node.Get();
    if (!node) return;
    std::vector<Engine::Handle<PoolObject>> active;
    for (PoolObject* object : node->GetGameObject().GetComponentsInChildren<PoolObject>(false)) {
        // The node may be a caller's own parent that also carries objects of other pools, hence
        // the filter by path.
        if (object->Path() == path) active.emplace_back(object);
    }
    Engine::StartRoutine(*this, HandBackOnePerFrame(Engine::Handle<PoolManager>(this), std::move(active)));
}

}  // namespace Quillmont::Core
