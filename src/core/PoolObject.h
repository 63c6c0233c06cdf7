#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"

namespace Engine {
class Transform;
}

namespace Quillmont::Core {

class PoolManager;

// The part of a pooled instance that places it when it is taken, optionally hands it back after a
// lifetime, and is handed back to its pool (deactivated, never freed).
class PoolObject : public Engine::Component {
public:
    const std::string& Path() const { return path; }
    glm::vec3 Pos() const;
    // On the pool's stack, waiting to be taken.
    bool IsFree() const { return m_free; }

    bool autoDestroy = false;
    float existTime = 0;     // seconds, when autoDestroy is set
    float curExistTime = 0;  // age since the last New
    Engine::Handle<Engine::Transform> parent;

    // Raised each time the object is taken from the pool.
    Engine::Event<> OnNewCallback;

    virtual void Init(std::string poolPath);
    // With a parent the object becomes its child and takes pos and rotate as world (useWorld) or
    // local placement; without one it is placed only when useWorld is set.
    virtual void New(bool autoDestroyAfter, float lifetime, Engine::Transform* newParent,
                     const glm::vec3& pos, const glm::quat& rotate, bool useWorld);
    // Deactivates the object; it stays with its pool.
    virtual void Destroy();

protected:
    void OnFrame() override;

private:
    friend class PoolManager;
    std::string path;
    Engine::Handle<PoolManager> m_manager;
    bool m_free = false;
};

}  // namespace Quillmont::Core
