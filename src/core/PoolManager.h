#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace Engine {
class ServiceContainer;
class Transform;
}  // namespace Engine

namespace Quillmont::Core {

class PoolObject;

// Recycles instances of templates loaded by asset path: each path has a pool of free (inactive)
// objects, the last released on top. Taking an object reactivates a free one or makes a new one;
// handing it back deactivates it. Objects are never freed while the manager lives. Reached through
// the container (see Bind), which makes it in the scene of the first request.
class PoolManager : public Singleton<PoolManager> {
public:
    struct Pool {
        std::string path;
        Engine::Handle<Engine::Transform> node;  // where the pool's objects were last placed
        std::vector<Engine::Handle<PoolObject>> stackPoolObjects;
        std::shared_ptr<const Engine::Template> tmpl;
    };

    // The prefix of the holder object made under the manager for objects taken without a parent.
    static constexpr const char* kHolderPrefix = "Pool_";

    static void Bind(Engine::ServiceContainer& container);

    // Takes an object of `path` (making the pool with `defaultCounts` free objects on first use),
    // places it under `parent` (or the pool's holder) and activates it. None, with an error naming
    // the path, when the template cannot be loaded or carries no PoolObject.
    PoolObject* ActiveTemplate(const std::string& path, bool autoDestroy, float existTime,
                               Engine::Transform* parent, const glm::vec3& pos, const glm::quat& rotate,
                               bool useWorld, int defaultCounts);
    // Deactivates the object and puts it back on its pool's stack, once however often it is called.
    void DeactiveTemplate(PoolObject& poolObject);
    // Hands back every active object of the pool, one per frame.
    void DeactiveAllTemplate(const std::string& path);

    // Free objects of the path; 0 without a pool.
    std::size_t FreeCount(const std::string& path) const;
    const Pool* FindPool(const std::string& path) const;

protected:
    void Init() override {}

private:
    Pool* CreatePool(const std::string& path, int defaultCounts);
    PoolObject* CreateObject(Pool& pool);
    PoolObject* Take(Pool& pool);
    void Push(Pool& pool, PoolObject& object);
    Engine::Transform& Holder(const std::string& path);

    std::map<std::string, Pool> dicPoolObject;
};

}  // namespace Quillmont::Core
