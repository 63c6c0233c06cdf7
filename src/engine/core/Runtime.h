#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Engine {

class SceneManager;
class Scene;

// A facility that lives as long as the runtime and is created on first use (routines, tasks,
// tweens, assets, services...). It may add phase hooks in its constructor.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
};

struct RuntimeOptions {
    // Wall clock for tasks and real time; a SteadyClock when none is given.
    std::shared_ptr<Clock> wallClock;
};

// The engine's world: every game object, the scenes, the time and the frame loop. One is current
// at a time (the last constructed); game code reaches it through Runtime::Current().
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame, with the given unscaled frame time in seconds.
    void Step(float unscaledDeltaSeconds);

    TimeState& GetTime() { return m_time; }
    const TimeState& GetTime() const { return m_time; }
    Clock& WallClock() const { return *m_wallClock; }
    double RealtimeSinceStartup() const { return m_wallClock->NowSeconds() - m_startWallTime; }

    // Objects
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred: the object stays live until the end of the frame (or until the delay in scaled
    // seconds has passed and that frame ends). Destroying a Transform destroys its object.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    // Moves a root object (or the root of the given one) to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Builds the template's tree. Every component's OnCreated and OnEnabled in the new tree have
    // run when this returns. worldSpace keeps the authored placement as a world placement under
    // the parent; otherwise the authored placement becomes local to the parent.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr, bool worldSpace = false);

    // Active objects only, depth-first through the loaded scenes.
    GameObject* Find(std::string_view exactName) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitAll(includeInactive, [&](const GameObject& o) {
            for (auto* t : o.GetComponents<T>()) {
                if (includeInactive || static_cast<Component*>(t)->Enabled()) out.push_back(t);
            }
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    std::size_t ObjectCount() const { return m_objects.size(); }

    SceneManager& Scenes() const { return *m_scenes; }

    // Defers OnCreated/OnEnabled of components created or activated while it lives until the
    // outermost batch ends, so a tree is complete before any of its steps run.
    class LifecycleBatch {
    public:
        explicit LifecycleBatch(Runtime& runtime);
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    private:
        Runtime& m_runtime;
    };

    // Hooks run in their phase; negative order before the components' step of that phase,
    // zero or positive after it. Physics hooks run once per fixed step.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemovePhaseHook(int id);

    // A module per type, created on first request with T(Runtime&). Looked up by a slot number
    // fixed per type, because the hot paths (the camera's screen size, the physics world) ask often.
    template <class T>
    T& Module() {
        const std::size_t slot = ModuleSlot<T>();
        if (slot < m_modules.size() && m_modules[slot]) return static_cast<T&>(*m_modules[slot]);
        auto module = std::make_unique<T>(*this);  // may create other modules
        T& ref = *module;
        if (m_modules.size() <= slot) m_modules.resize(slot + 1);
        m_modules[slot] = std::move(module);
        m_moduleOrder.push_back(slot);
        return ref;
    }
    template <class T>
    T* FindModule() const {
        const std::size_t slot = ModuleSlot<T>();
        return slot < m_modules.size() ? static_cast<T*>(m_modules[slot].get()) : nullptr;
    }

    // Runs the deferred destruction now (also done at the end of every frame).
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct Hook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    struct StepEntry {
        Handle<Component> component;
        int order;
        std::uint64_t sequence;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        float remaining;
    };

    void Register(Component& component);
    void OnActiveChanged(GameObject& root);
    void SyncLifecycle(GameObject& root);
    void SyncComponent(Component& c);
    void RequestSync(GameObject& root);
    void QueueSync(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RemoveFromRegistry(GameObject& object);
    void MarkDestroying(GameObject& object);

    void RunHooks(FramePhase phase, bool beforeComponents);
    void RunBeforeFirstFrame();
    void RunPhysics();
    void RunComponentStep(std::vector<StepEntry>& list, void (Component::*step)());
    void MergeNewComponents();
    void TickDelayedDestroys();

    template <class F>
    void VisitAll(bool includeInactive, F&& fn) const;
    std::vector<Scene*> ScenesInOrder() const;

    TimeState m_time;
    std::shared_ptr<Clock> m_wallClock;
    double m_startWallTime = 0;
    float m_physicsAccumulator = 0;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::uint64_t m_nextSequence = 1;

    // Per step, the components whose type overrides it, in step order (execution order, then
    // sequence); new ones wait in m_newComponents so that lists are never changed while being
    // walked.
    std::vector<StepEntry> m_frameOrder;
    std::vector<StepEntry> m_lateFrameOrder;
    std::vector<StepEntry> m_physicsOrder;
    std::vector<StepEntry> m_newComponents;
    std::vector<StepEntry> m_mergeScratch;
    bool m_stepListsHaveDead = false;  // something was deleted since the lists were compacted
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_startScratch;

    int m_batchDepth = 0;
    int m_walkingSteps = 0;
    std::vector<Handle<GameObject>> m_batchedRoots;

    std::vector<Handle<Object>> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroys;

    std::vector<std::shared_ptr<Hook>> m_hooks;
    std::vector<std::shared_ptr<Hook>> m_hookScratch;
    int m_nextHookId = 1;

    std::unique_ptr<SceneManager> m_scenes;
    template <class T>
    static std::size_t ModuleSlot() {
        static const std::size_t slot = NextModuleSlot();
        return slot;
    }
    static std::size_t NextModuleSlot();

    std::vector<std::unique_ptr<RuntimeModule>> m_modules;  // by slot
    std::vector<std::size_t> m_moduleOrder;                 // slots, oldest first

    Runtime* m_previous = nullptr;
};

}  // namespace Engine

#include "engine/scene/Scene.h"

namespace Engine {

template <class F>
void Runtime::VisitAll(bool includeInactive, F&& fn) const {
    for (Scene* scene : ScenesInOrder()) {
        for (GameObject* root : scene->RootObjects()) {
            root->VisitSubtree(includeInactive, [&](const GameObject& o) {
                fn(o);
                return true;
            });
        }
    }
}

}  // namespace Engine
