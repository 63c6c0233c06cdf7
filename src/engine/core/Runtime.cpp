/*
 * Owns the game objects and carries them through creation, activation, frame steps and deletion.
 * Lifecycle hooks are driven by comparing a component's flags with the hooks already delivered, at
 * once or when the outermost batch ends. Step lists and queues refer to components through weak
 * handles, so user code run by a hook may destroy things while they are being walked. Step runs
 * the phases in a fixed order; newly registered components wait in their own list until a merge
 * sorts them into the step lists. Destruction only marks and queues, and the flush near the end of
 * Step deletes.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/ExecutionOrder.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace {
// The newest runtime. Each runtime remembers the one before it in m_previous, so they nest like a
// stack.
Runtime* g_current = nullptr;

// Guards against callbacks that keep creating work for the phase that is draining it.
constexpr int kMaxDrainPasses = 64;
// With a fixed step of 0.02 s, eight steps cover 0.16 s of game time in one frame.
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// m_wallClock has to be declared before m_startWallTime, which reads it.
Runtime::Runtime(RuntimeOptions options)
    : m_wallClock(options.wallClock ? std::move(options.wallClock) : std::make_shared<SteadyClock>()),
      m_startWallTime(m_wallClock->NowSeconds()),
      m_previous(g_current) {
    // Set before the scene manager is built, so anything its constructor runs already finds this
    // runtime through Current.
    g_current = this;
    m_scenes = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    // Objects first, so their last steps can still reach the modules; then the modules, newest first.
    for (Scene* scene : ScenesInOrder()) {
        auto roots = scene->RootObjects();
        // Marks and queues directly instead of calling Destroy, which would skip a root already
        // marked. A root queued twice does no harm: after the first deletion the second handle
        // reads as none.
        for (GameObject* root : roots) MarkDestroying(*root), m_destroyQueue.emplace_back(root);
    }
    FlushDestroyed();
    // A module's teardown may create another module; that one is then torn down next.
    while (!m_moduleOrder.empty()) {
        const std::size_t slot = m_moduleOrder.back();
        m_moduleOrder.pop_back();
        auto module = std::move(m_modules[slot]);
        module.reset();
    }
    // Whatever the flush did not reach is deleted here without further hooks. Scenes go after the
    // objects, which hold raw pointers to them.
    m_objects.clear();
    m_scenes.reset();
    if (g_current == this) g_current = m_previous;
}

// The counter is shared by the whole process, so each call gets a new number (0, 1, 2 and so on)
// whichever runtime or thread asks.
std::size_t Runtime::NextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// The assert vanishes in builds with NDEBUG, so call this only where a runtime must exist;
// TryCurrent returns null instead.
Runtime& Runtime::Current() {
    assert(g_current && "no Engine::Runtime exists");
    return *g_current;
}

Runtime* Runtime::TryCurrent() {
    return g_current;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Runtime::CreateGameObject(std::string name, Transform* parent) {
    // Plain new, because the constructor is private and open to Runtime as a friend, but not to
    // std::make_unique.
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    // The object's own position in m_objects, which lets RemoveFromRegistry find it without a
    // search. It must be updated whenever the object moves.
    go.m_registryIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    go.m_scene = &m_scenes->SceneForNewObjects();
    // Every object starts as a root of its scene, even when a parent is given; SetParent below
    // then moves it.
    go.m_scene->m_roots.push_back(&go);
    // Added before anything else so that it is m_components[0], and before SetParent, which works
    // on it.
    go.AddComponent<Transform>();
    if (parent) go.GetTransform().SetParent(parent, false);
    return go;
}

// typeid reads the dynamic type, so the component must be fully constructed by now. The order is
// copied once: a later ExecutionOrder::Set does not move components already registered.
void Runtime::Register(Component& c) {
    c.m_sequence = m_nextSequence++;
    c.m_executionOrder = ExecutionOrder::Get(std::type_index(typeid(c)));
    // One that steps nowhere needs no place in any list.
    if (c.m_steps == 0) return;
    // Kept apart from the step lists, so a component added from within a step does not change the
    // list being walked.
    m_newComponents.push_back({Handle<Component>(c), c.m_executionOrder, c.m_sequence});
}

// Marks inactive descendants as well. The const_cast is needed because VisitSubtree passes const
// objects; the objects themselves are not const.
void Runtime::MarkDestroying(GameObject& object) {
    object.VisitSubtree(true, [](const GameObject& o) {
        auto& mo = const_cast<GameObject&>(o);
        mo.m_destroying = true;
        for (auto& c : mo.m_components) c->m_destroying = true;
        return true;
    });
}

void Runtime::Destroy(GameObject& object, float delaySeconds) {
    if (object.IsDestroying()) return;
    if (delaySeconds > 0) {
        // Not marked yet: IsDestroying stays false while the delay runs, so an immediate Destroy
        // in the meantime still takes effect and this entry's handle then reads as none.
        m_delayedDestroys.push_back({Handle<Object>(&object), delaySeconds});
        return;
    }
    MarkDestroying(object);
    m_destroyQueue.emplace_back(&object);
}

void Runtime::Destroy(Component& component, float delaySeconds) {
    // An object cannot exist without its Transform, so destroying the Transform destroys the whole
    // object.
    if (auto* t = dynamic_cast<Transform*>(&component)) {
        Destroy(t->GetGameObject(), delaySeconds);
        return;
    }
    if (component.IsDestroying()) return;
    if (delaySeconds > 0) {
        m_delayedDestroys.push_back({Handle<Object>(&component), delaySeconds});
        return;
    }
    component.m_destroying = true;
    m_destroyQueue.emplace_back(&component);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.GetTransform().Root();
    GameObject& go = root.GetGameObject();
    Scene& persistent = m_scenes->PersistentScene();
    // Without this return a root that is already persistent would be added to the root list a
    // second time.
    if (go.m_scene == &persistent) return;
    root.DetachFromParent();
    persistent.m_roots.push_back(&go);
    root.SetSceneRecursive(&persistent);
}

GameObject& Runtime::Instantiate(const Template& tmpl, Transform* parent, bool worldSpace) {
    GameObject* root = nullptr;
    {
        // Holds back the hooks until the tree is built and parented, so OnCreated sees the final
        // hierarchy. They run at the closing brace below, before the caller gets the object,
        // unless an outer batch is still open.
        LifecycleBatch batch(*this);
        root = &tmpl.Build(*this);
        if (parent) root->GetTransform().SetParent(parent, worldSpace);
        QueueSync(*root);
    }
    return *root;
}

// Sees only objects active in the hierarchy. With duplicate names the first in scene order wins,
// depth-first within each root.
GameObject* Runtime::Find(std::string_view exactName) const {
    GameObject* found = nullptr;
    for (Scene* scene : ScenesInOrder()) {
        for (GameObject* root : scene->RootObjects()) {
            root->VisitSubtree(false, [&](const GameObject& o) {
                if (o.Name() == exactName) found = const_cast<GameObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// The persistent scene comes last, so Find prefers loaded scenes and the destructor queues
// persistent objects after the others.
std::vector<Scene*> Runtime::ScenesInOrder() const {
    std::vector<Scene*> scenes = m_scenes->LoadedScenes();
    scenes.push_back(&m_scenes->PersistentScene());
    return scenes;
}

// ---- lifecycle -------------------------------------------------------------------------------

Runtime::LifecycleBatch::LifecycleBatch(Runtime& runtime) : m_runtime(runtime) {
    ++m_runtime.m_batchDepth;
}

Runtime::LifecycleBatch::~LifecycleBatch() {
    // Only the outermost batch drains. The depth is already zero here, so SyncComponent calls
    // hooks instead of queueing again.
    if (--m_runtime.m_batchDepth > 0) return;
    int passes = 0;
    // Hooks may queue more objects, which the next pass takes. Anything left after the last pass
    // stays queued until another outermost batch ends.
    while (!m_runtime.m_batchedRoots.empty() && passes++ < kMaxDrainPasses) {
        auto queued = std::move(m_runtime.m_batchedRoots);
        m_runtime.m_batchedRoots.clear();
        // An object under another queued object is covered by that one's walk.
        std::vector<Handle<GameObject>> roots;
        for (auto& h : queued) {
            GameObject* go = h.Get();
            if (!go) continue;
            bool covered = false;
            // If a parent and its child are both queued, the child finds the parent's flag set and
            // is dropped, so it is walked once, as part of the parent.
            for (GameObject* p = go->ParentObject(); p && !covered; p = p->ParentObject())
                covered = p->m_syncQueued;
            if (!covered) roots.push_back(h);
        }
        // Cleared only after the loop above, which reads these flags on ancestors, and before the
        // hooks run, so that a hook can queue the same object again.
        for (auto& h : queued) {
            if (GameObject* go = h.Get()) go->m_syncQueued = false;
        }
        for (auto& h : roots) {
            if (GameObject* go = h.Get()) m_runtime.SyncLifecycle(*go);
        }
    }
}

void Runtime::QueueSync(GameObject& object) {
    if (object.m_syncQueued) return;
    object.m_syncQueued = true;
    m_batchedRoots.emplace_back(&object);
}

void Runtime::RequestSync(GameObject& root) {
    if (m_batchDepth > 0) {
        QueueSync(root);
    } else {
        SyncLifecycle(root);
    }
}

void Runtime::OnActiveChanged(GameObject& root) {
    // Recompute the hierarchy flag below root; an object that leaves the active hierarchy bumps its
    // epoch so the routines its components own stop.
    struct Walker {
        static void Walk(GameObject& o, bool parentActive) {
            bool now = parentActive && o.m_activeSelf;
            // Only going from active to inactive counts. If the epoch goes from 4 to 5 on
            // deactivation, it stays 5 on reactivation, so a routine that remembered 4 does not
            // come back to life.
            if (o.m_activeInHierarchy && !now) ++o.m_activationEpoch;
            o.m_activeInHierarchy = now;
            Transform& t = o.GetTransform();
            for (int i = 0; i < t.ChildCount(); ++i) Walk(t.GetChild(i)->GetGameObject(), now);
        }
    };
    GameObject* parent = root.ParentObject();
    // A root object has no parent and is treated as if under an active one.
    Walker::Walk(root, parent ? parent->m_activeInHierarchy : true);
    // Comes after the walk, so the first hook to run already sees the final flags of the whole
    // subtree.
    RequestSync(root);
}

void Runtime::SyncLifecycle(GameObject& root) {
    // Collected as handles before any hook runs, because hooks may add, move or delete objects and
    // would upset a live walk. Inactive objects are included, since they may still be owed
    // OnDisabled.
    std::vector<Handle<Component>> components;
    root.VisitSubtree(true, [&](const GameObject& o) {
        for (auto& c : o.m_components) components.emplace_back(c.get());
        return true;
    });
    for (auto& h : components) {
        if (Component* c = h.Get()) SyncComponent(*c);
    }
}

// Brings one component to the state its flags ask for, calling the step hooks on the way.
void Runtime::SyncComponent(Component& c) {
    if (m_batchDepth > 0) {
        QueueSync(c.GetGameObject());
        return;
    }
    Handle<Component> alive(c);
    bool active = c.m_gameObject->m_activeInHierarchy;
    if (active && !c.m_created && !c.IsDestroying()) {
        // Set before the call, so that a sync started from inside OnCreated does not call it
        // again.
        c.m_created = true;
        c.OnCreated();
        if (!alive) return;
        // Read again because OnCreated may have deactivated the object; in that case OnEnabled
        // must not follow.
        active = c.m_gameObject->m_activeInHierarchy;
    }
    // A disabled component on an active object therefore gets OnCreated but not OnEnabled. One
    // marked for destruction is never wanted, so a sync gives it OnDisabled if it was enabled.
    bool wanted = active && c.m_enabled && c.m_created && !c.IsDestroying();
    if (wanted && !c.m_enabledDelivered) {
        // Records which of the pair was delivered last, so OnEnabled and OnDisabled alternate
        // however often a sync is requested.
        c.m_enabledDelivered = true;
        if (!c.m_started && !c.m_startPending) {
            // Prevents a second queue entry when the component is switched off and on again before
            // its first frame.
            c.m_startPending = true;
            m_pendingStart.emplace_back(&c);
        }
        c.OnEnabled();
    } else if (!wanted && c.m_enabledDelivered) {
        c.m_enabledDelivered = false;
        c.OnDisabled();
    }
}

// ---- frame loop ------------------------------------------------------------------------------

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
    int id = m_nextHookId++;
    // Shared ownership lets the snapshot in RunHooks keep a hook alive while m_hooks changes.
    auto h = std::make_shared<Hook>(Hook{id, phase, order, std::move(hook)});
    // Inserts after entries of equal phase and order, so equals run in the order they were added:
    // 0, 0 and then -5 are kept as -5, 0, 0.
    auto pos = std::upper_bound(m_hooks.begin(), m_hooks.end(), h, [](const auto& a, const auto& b) {
        if (a->phase != b->phase) return a->phase < b->phase;
        return a->order < b->order;
    });
    m_hooks.insert(pos, std::move(h));
    return id;
}

void Runtime::RemovePhaseHook(int id) {
    for (auto& h : m_hooks) {
        if (h->id == id) h->fn = nullptr;  // compacted at the end of the frame
    }
}

void Runtime::RunHooks(FramePhase phase, bool beforeComponents) {
    // Walk a snapshot: a hook may add or remove hooks while it runs; new ones start next time.
    m_hookScratch.clear();
    for (const auto& h : m_hooks) {
        // A negative order runs before the components' own step in the phase, zero or more after
        // it.
        if (h->phase == phase && h->fn && (h->order < 0) == beforeComponents) m_hookScratch.push_back(h);
    }
    if (m_hookScratch.empty()) return;
    // Walked from a local, so a nested RunHooks call that clears the scratch list cannot disturb
    // this walk.
    auto hooks = std::move(m_hookScratch);
    for (const auto& h : hooks) {
        // Tested again, since a hook earlier in this walk may have removed this one.
        if (h->fn) h->fn();
    }
    hooks.clear();
    m_hookScratch = std::move(hooks);  // keep the storage for the next walk
}

void Runtime::MergeNewComponents() {
    if (m_newComponents.empty()) return;
    auto less = [](const StepEntry& a, const StepEntry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    };
    std::sort(m_newComponents.begin(), m_newComponents.end(), less);
    auto merge = [&](std::vector<StepEntry>& list, std::uint8_t step) {
        const std::size_t middle = list.size();
        for (const StepEntry& e : m_newComponents) {
            const Component* c = e.component.Get();
            // Each list receives only components whose type overrides its step, so one component
            // may land in several lists or in just one.
            if (c && (c->m_steps & step)) list.push_back(e);
        }
        if (list.size() == middle) return;
        // Usually the new ones all go at the end: no merge needed then.
        if (middle > 0 && less(list[middle], list[middle - 1])) {
            // Reached when a new component sorts before an old one, such as order -100 arriving in
            // a list of zeros. A new zero has a higher sequence than the old zeros and simply
            // stays at the end.
            m_mergeScratch.clear();
            // std::merge cannot write over its own input, hence the scratch list; swapping keeps
            // both buffers for reuse.
            std::merge(std::make_move_iterator(list.begin()),
                       std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(middle)),
                       std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(middle)),
                       std::make_move_iterator(list.end()), std::back_inserter(m_mergeScratch), less);
            list.swap(m_mergeScratch);
            m_mergeScratch.clear();
        }
    };
    merge(m_frameOrder, Component::kFrameStep);
    merge(m_lateFrameOrder, Component::kLateFrameStep);
    merge(m_physicsOrder, Component::kPhysicsStep);
    m_newComponents.clear();
}

void Runtime::RunBeforeFirstFrame() {
    // Components enabled by an OnBeforeFirstFrame hook start in a later pass of the same frame.
    // Past the pass limit they wait for the next frame.
    for (int pass = 0; pass < kMaxDrainPasses && !m_pendingStart.empty(); ++pass) {
        // Swapped with a kept buffer, so neither list loses its storage.
        std::vector<Handle<Component>>& pending = m_startScratch;
        pending.clear();
        pending.swap(m_pendingStart);
        // Dead handles must go before the sort, whose comparison dereferences them and would
        // throw.
        pending.erase(std::remove_if(pending.begin(), pending.end(), [](auto& h) { return !h; }),
                      pending.end());
        // Sequences are unique, so this order is total and a plain sort keeps it stable.
        std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
            if (a->m_executionOrder != b->m_executionOrder) return a->m_executionOrder < b->m_executionOrder;
            return a->m_sequence < b->m_sequence;
        });
        for (auto& h : pending) {
            Component* c = h.Get();
            // Tested again because an earlier hook in this loop may have deleted it.
            if (!c) continue;
            c->m_startPending = false;
            // One that is inactive now is queued again when it is next enabled.
            if (c->m_started || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
            c->m_started = true;
            c->OnBeforeFirstFrame();
        }
        pending.clear();
    }
}

void Runtime::RunComponentStep(std::vector<StepEntry>& list, void (Component::*step)()) {
    MergeNewComponents();
    // Objects marked for destruction are live until the end of the frame and keep their steps.
    // The list is not compacted while it is walked (FlushDestroyed may be called from a step).
    ++m_walkingSteps;
    // Restores the depth even if a step throws; otherwise the lists would never be compacted
    // again.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_walkingSteps};
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i].component.Get();
        // Without m_started there is no step: a component first enabled during OnFrame waits for
        // the next frame, when its OnBeforeFirstFrame has run.
        if (!c || !c->m_started || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy) continue;
        (c->*step)();
    }
}

void Runtime::RunPhysics() {
    // Time too short for a step is carried over: 0.05 s at a fixed step of 0.02 s runs two steps
    // and leaves about 0.01 s for the next frame.
    m_physicsAccumulator += m_time.deltaTime;
    int steps = 0;
    while (m_physicsAccumulator >= m_time.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
        m_time.inPhysicsStep = true;
        RunHooks(FramePhase::Physics, true);
        RunComponentStep(m_physicsOrder, &Component::OnPhysicsStep);
        RunHooks(FramePhase::Physics, false);
        m_time.inPhysicsStep = false;
        m_physicsAccumulator -= m_time.fixedDeltaTime;
        ++steps;
    }
    // A long frame drops the steps beyond the cap instead of spiralling.
    if (steps == kMaxPhysicsStepsPerFrame)
        m_physicsAccumulator = std::min(m_physicsAccumulator, m_time.fixedDeltaTime);
}

void Runtime::Step(float unscaledDeltaSeconds) {
    float raw = std::max(0.0f, unscaledDeltaSeconds);
    m_time.unscaledDeltaTime = raw;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a raw 0.5 gives
    // 0.2, while unscaled time still advances by 0.5.
    m_time.deltaTime = std::min(raw, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += raw;
    ++m_time.frameCount;

    RunHooks(FramePhase::Input, true);
    RunHooks(FramePhase::Input, false);

    RunHooks(FramePhase::BeforeFirstFrame, true);
    MergeNewComponents();
    RunBeforeFirstFrame();
    RunHooks(FramePhase::BeforeFirstFrame, false);

    RunPhysics();

    RunHooks(FramePhase::Frame, true);
    RunComponentStep(m_frameOrder, &Component::OnFrame);
    RunHooks(FramePhase::Frame, false);

    RunHooks(FramePhase::Routines, true);
    RunHooks(FramePhase::Routines, false);

    RunHooks(FramePhase::Tasks, true);
    m_scenes->Advance();
    RunHooks(FramePhase::Tasks, false);

    RunHooks(FramePhase::Tweens, true);
    RunHooks(FramePhase::Tweens, false);

    RunHooks(FramePhase::Late, true);
    RunComponentStep(m_lateFrameOrder, &Component::OnLateFrame);
    RunHooks(FramePhase::Late, false);

    RunHooks(FramePhase::EndOfFrame, true);
    // This order matters: expired delays feed the destroy queue, the flush empties it in the same
    // frame, and unloaded scenes are released only after that, since objects point to their scene.
    TickDelayedDestroys();
    FlushDestroyed();
    m_scenes->ReleaseUnloaded();
    RunHooks(FramePhase::EndOfFrame, false);

    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [](const auto& h) { return !h->fn; }),
                  m_hooks.end());
}

// ---- destruction -----------------------------------------------------------------------------

void Runtime::TickDelayedDestroys() {
    if (m_delayedDestroys.empty()) return;
    std::vector<DelayedDestroy> due;
    // Uses scaled time, so delays stand still while timeScale is zero. A delay of 0.05 s at 0.02 s
    // a frame goes 0.03, 0.01, -0.01 and expires on the third tick.
    for (auto& d : m_delayedDestroys) d.remaining -= m_time.deltaTime;
    auto split = std::partition(m_delayedDestroys.begin(), m_delayedDestroys.end(),
                                [](const DelayedDestroy& d) { return d.remaining > 0; });
    // Taken out of the member list before anything is destroyed, so the loop below does not depend
    // on that list.
    due.assign(split, m_delayedDestroys.end());
    m_delayedDestroys.erase(split, m_delayedDestroys.end());
    for (auto& d : due) {
        Object* o = d.target.Get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            Destroy(*go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            Destroy(*c);
        }
    }
}

void Runtime::FlushDestroyed() {
    // OnDisabled and OnDestroyed may destroy further objects; each pass takes what the previous
    // one queued, so they normally go in the same frame.
    for (int pass = 0; pass < kMaxDrainPasses && !m_destroyQueue.empty(); ++pass) {
        auto queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& h : queue) {
            Object* o = h.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
    if (m_walkingSteps > 0 || !m_stepListsHaveDead)
        return;  // compacted after the walk, at the end of the frame
    m_stepListsHaveDead = false;
    auto dead = [](const StepEntry& e) { return !e.component; };
    for (auto* list : {&m_frameOrder, &m_lateFrameOrder, &m_physicsOrder, &m_newComponents})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
}

void Runtime::DestroyNow(GameObject& object) {
    m_stepListsHaveDead = true;
    // Marks again to catch children added since Destroy was called.
    MarkDestroying(object);
    std::vector<Handle<Component>> components;
    object.VisitSubtree(true, [&](const GameObject& o) {
        for (auto& c : o.m_components) components.emplace_back(c.get());
        return true;
    });
    // The whole subtree gets OnDisabled before any part of it gets OnDestroyed, so a component
    // being destroyed does not meet a sibling or child that still counts as enabled.
    for (auto& h : components) {
        Component* c = h.Get();
        if (c && c->m_enabledDelivered) {
            c->m_enabledDelivered = false;
            c->OnDisabled();
        }
    }
    for (auto& h : components) {
        Component* c = h.Get();
        if (c && c->m_created) {
            // Cleared first so that OnDestroyed cannot be delivered twice. The destroying mark
            // keeps SyncComponent from taking the component for a new one and creating it again.
            c->m_created = false;
            c->OnDestroyed();
        }
    }
    // Walk again: the steps above may have added children.
    std::vector<GameObject*> subtree;
    object.VisitSubtree(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    object.GetTransform().DetachFromParent();
    // The subtree was listed parents first, so going backwards deletes children before their
    // parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveFromRegistry(**it);
}

void Runtime::DestroyComponentNow(Component& component) {
    m_stepListsHaveDead = true;
    Handle<Component> alive(component);
    if (component.m_enabledDelivered) {
        component.m_enabledDelivered = false;
        component.OnDisabled();
    }
    if (alive && component.m_created) {
        component.m_created = false;
        component.OnDestroyed();
    }
    // The hooks above may already have led to this component's deletion, after which it must not
    // be touched.
    if (!alive) return;
    auto& list = component.m_gameObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    // Erasing deletes the component and keeps the order of the rest, so the Transform stays first.
    if (it != list.end()) list.erase(it);
}

void Runtime::RemoveFromRegistry(GameObject& object) {
    std::size_t index = object.m_registryIndex;
    assert(index < m_objects.size() && m_objects[index].get() == &object);
    // Held in a local until the registry is consistent again, because deleting the object runs its
    // components' destructors.
    std::unique_ptr<GameObject> doomed = std::move(m_objects[index]);
    if (index + 1 != m_objects.size()) {
        // Fills the gap with the last object instead of shifting the rest: removing index 1 of 5
        // moves the object at 4 to 1 and sets its stored index to 1. The order of m_objects
        // therefore carries no meaning.
        m_objects[index] = std::move(m_objects.back());
        m_objects[index]->m_registryIndex = index;
    }
    m_objects.pop_back();
    doomed.reset();
}

}  // namespace Engine
