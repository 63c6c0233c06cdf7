/*
 * A scene's record, read through const accessors and changed directly by the friends Runtime,
 * SceneManager and Transform.
 */
#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: its name and its root objects in order.
class Scene {
public:
    Scene(int handle, std::string name) : m_handle(handle), m_name(std::move(name)) {}

    int Handle() const { return m_handle; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    const std::vector<GameObject*>& RootObjects() const { return m_roots; }
    int RootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;

    int m_handle;
    std::string m_name;
    bool m_loaded = false;
    // Set before the roots are destroyed, while m_loaded is still true: from then on
    // GetSceneByName skips the scene, but LoadedScenes still lists it.
    bool m_unloading = false;
    std::vector<GameObject*> m_roots;
};

}  // namespace Engine
