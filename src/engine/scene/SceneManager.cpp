/*
 * Queues scene loads and unloads by name and carries them out from Advance, which needs two calls
 * for each request: one to mark it started, one to do the work. A load looks up its builder in a
 * process-wide table, fills a new scene with it, tells the listeners and then completes the
 * operation. An unload asks the runtime to destroy the root objects and takes the scene off the
 * loaded list at once, but a scene that still has roots is parked until ReleaseUnloaded finds it
 * empty.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {
// Built on first use, so a Register call made during static initialisation finds the map ready.
std::map<std::string, SceneManager::SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;
    return builders;
}
}  // namespace

// A request holds the scene's name, not a pointer or builder, so both are looked up when the work
// is done.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncOperationPtr op;
    bool started = false;
};

SceneManager::SceneManager(Runtime& runtime) : m_runtime(runtime) {
    m_persistent = &CreateScene(kPersistentSceneName);
    // Objects made before any load go to an untitled scene, as in a fresh editor scene.
    m_active = &CreateScene("Untitled");
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Builders().count(name) > 0;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    // Each scene has its own allocation, so the raw pointers to it stay good when the vector
    // grows.
    m_scenes.push_back(std::make_unique<Scene>(m_nextHandle++, name));
    Scene& s = *m_scenes.back();
    s.m_loaded = true;
    return s;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The request is queued even so: Advance fails it at its second step, unless the name has been
    // registered by then.
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    }
    m_pending.push_back(std::make_unique<Pending>(Pending{Pending::Kind::Load, name, mode, op}));
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    m_pending.push_back(
        std::make_unique<Pending>(Pending{Pending::Kind::Unload, name, LoadSceneMode::Additive, op}));
    return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : m_scenes) {
        // With several loaded scenes of one name, the earliest wins. The persistent scene is never
        // returned, so it cannot be unloaded by name.
        if (s.get() != m_persistent && s->m_loaded && !s->m_unloading && s->m_name == name) return s.get();
    }
    return nullptr;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (scene.m_loaded && &scene != m_persistent) m_active = &scene;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : m_scenes) {
        if (s.get() != m_persistent && s->m_loaded) out.push_back(s.get());
    }
    return out;
}

int SceneManager::AddLoadedListener(LoadedListener listener) {
    int id = m_nextListenerId++;
    m_loadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveLoadedListener(int id) {
    auto& l = m_loadedListeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

// Like every other destroy, through the end-of-frame flush: the objects keep their steps until
// then, but are no longer found, because their scene is no longer loaded.
void SceneManager::DestroyScene(Scene& scene) {
    scene.m_unloading = true;
    for (GameObject* root : scene.m_roots) m_runtime.Destroy(*root);
}

void SceneManager::ReleaseUnloaded() {
    std::erase_if(m_unloaded, [](const std::unique_ptr<Scene>& scene) { return scene->m_roots.empty(); });
}

void SceneManager::RemoveScene(Scene& scene) {
    // Cleared before LoadedScenes is asked, or the scene could be chosen as its own replacement.
    scene.m_loaded = false;
    if (m_active == &scene) {
        auto loaded = LoadedScenes();
        if (!loaded.empty()) {
            m_active = loaded.front();
        } else {
            m_active = &CreateScene("Untitled");
        }
    }
    // Looked up only now because CreateScene above may have grown the vector, which would
    // invalidate an earlier iterator.
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == m_scenes.end()) return;
    // Its objects still point at it until the end-of-frame flush takes them.
    if (!scene.m_roots.empty()) m_unloaded.push_back(std::move(*it));
    // Erases an emptied slot if the scene was parked; otherwise this frees the scene, and the
    // caller's reference dangles.
    m_scenes.erase(it);
}

// One step per frame for each operation: the first frame reports progress, the next does the work
// and completes it. Operations finish in the order they were requested.
void SceneManager::Advance() {
    if (m_pending.empty()) return;
    // Taken out of the member first, so requests made by callbacks during the walk do not alter
    // the vector being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    std::vector<std::unique_ptr<Pending>> keep;
    for (auto& p : pending) {
        if (!p->started) {
            p->started = true;
            p->op->SetProgress(0.5f);
            keep.push_back(std::move(p));
            continue;
        }
        if (p->kind == Pending::Kind::Unload) {
            // Resolved at this point so that a load and an unload of the same name, requested
            // together, work in order: the load adds the scene earlier in this walk and the unload
            // then finds it.
            Scene* scene = GetSceneByName(p->name);
            if (!scene) {
                Log::Warning("Scene '" + p->name + "' cannot be unloaded because it is not loaded");
                p->op->Fail();
                continue;
            }
            DestroyScene(*scene);
            RemoveScene(*scene);
            p->op->Complete();
            continue;
        }
        auto builder = Builders().find(p->name);
        if (builder == Builders().end()) {
            p->op->Fail();
            continue;
        }
        if (p->mode == LoadSceneMode::Single) {
            for (Scene* s : LoadedScenes()) DestroyScene(*s);
            for (Scene* s : LoadedScenes()) {
                if (s != m_active) RemoveScene(*s);
            }
        }
        Scene* old = p->mode == LoadSceneMode::Single ? m_active : nullptr;
        Scene& scene = CreateScene(p->name);
        if (old) {
            // Switched before the old scene goes, so RemoveScene has no replacement to find.
            m_active = &scene;
            RemoveScene(*old);
        }
        {
            Runtime::LifecycleBatch batch(m_runtime);
            // Directs objects the builder creates into this scene; for an additive load the active
            // scene is still another one.
            m_building = &scene;
            builder->second(scene);
            m_building = nullptr;
            for (GameObject* root : scene.m_roots) m_runtime.QueueSync(*root);
            // Listeners see the whole scene before any of its components is created.
            auto listeners = m_loadedListeners;
            for (auto& [id, fn] : listeners) fn(scene, p->mode);
        }
        p->op->SetProgress(1.0f);
        p->op->Complete();
    }
    // Requests made by completion callbacks go after the ones still waiting.
    for (auto& p : m_pending) keep.push_back(std::move(p));
    m_pending = std::move(keep);
}

}  // namespace Engine
