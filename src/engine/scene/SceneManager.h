#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace Engine {

class Runtime;

enum class LoadSceneMode { Single, Additive };

// Scenes by name. A scene's content comes from a builder registered under its name; loading runs
// the builder over a later frame (Tasks phase) and completes the operation on the main thread.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Scene content, shared by every runtime of the process.
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);

    // Single replaces every loaded scene (objects marked to survive stay); Additive adds one.
    // An unknown name logs an error and gives an operation that completes, failed, next frame.
    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    Scene* GetSceneByName(const std::string& name) const;  // loaded scenes only
    Scene& ActiveScene() const { return *m_active; }
    void SetActiveScene(Scene& scene);
    std::vector<Scene*> LoadedScenes() const;  // in load order, without the persistent scene
    Scene& PersistentScene() const { return *m_persistent; }

    // Runs after a scene's content is built and before its operation completes (and so before
    // any of its components' first frame), e.g. for service injection.
    int AddLoadedListener(LoadedListener listener);
    void RemoveLoadedListener(int id);

    // The scene that objects created now belong to: the scene being built, else the active one.
    Scene& SceneForNewObjects() const { return m_building ? *m_building : *m_active; }

    // Runtime's Tasks phase.
    void Advance();
    // Runtime's end of frame, after the deferred destruction: frees the scenes unloaded this frame,
    // whose objects are gone by now.
    void ReleaseUnloaded();

private:
    struct Pending;

    Scene& CreateScene(const std::string& name);
    void DestroyScene(Scene& scene);
    void RemoveScene(Scene& scene);

    Runtime& m_runtime;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // m_scenes[0] is the persistent scene
    // Unloaded, but holding objects whose destruction waits for the end of the frame.
    std::vector<std::unique_ptr<Scene>> m_unloaded;
    Scene* m_active = nullptr;
    Scene* m_persistent = nullptr;
    Scene* m_building = nullptr;
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::vector<std::pair<int, LoadedListener>> m_loadedListeners;
    int m_nextHandle = 1;
    int m_nextListenerId = 1;
};

}  // namespace Engine
