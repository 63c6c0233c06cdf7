/*
 * Runs one pooled instance through its use: New resets the age, places and activates it, OnFrame
 * ages it, and at the end of its lifetime it goes back through the manager, which calls Destroy on
 * it.
 */
#include "core/PoolObject.h"

#include "core/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Quillmont::Core {

glm::vec3 PoolObject::Pos() const {
    return GetTransform().Position();
}

void PoolObject::Init(std::string poolPath) {
    path = std::move(poolPath);
}

void PoolObject::New(bool autoDestroyAfter, float lifetime, Engine::Transform* newParent,
                     const glm::vec3& pos, const glm::quat& rotate, bool useWorld) {
    existTime = lifetime;
    autoDestroy = autoDestroyAfter;
    curExistTime = 0;
    Engine::Transform& transform = GetTransform();
    if (newParent) {
        transform.SetParent(newParent, false);
        if (useWorld) {
            transform.SetPosition(pos);
            transform.SetRotation(rotate);
        } else {
            transform.SetLocalPosition(pos);
            transform.SetLocalRotation(rotate);
        }
    } else if (useWorld) {
        transform.SetPosition(pos);
        transform.SetRotation(rotate);
    }
    // Activated only after placement, so OnNewCallback listeners find the object active and
    // already in position.
    GetGameObject().SetActive(true);
    OnNewCallback.Invoke();
}

// Only deactivates. DeactiveTemplate calls this and then does the push, so a direct call does not
// make the object available for reuse.
void PoolObject::Destroy() {
    GetGameObject().SetActive(false);
}

void PoolObject::OnFrame() {
    if (!autoDestroy) return;
    // The age is tested before the frame's time is added: with existTime 1 and frames of 0.5 s,
    // the third call hands the object back.
    if (existTime <= curExistTime) {
        if (PoolManager* manager = m_manager.Get()) {
            manager->DeactiveTemplate(*this);
        } else {
            Destroy();
        }
        return;
    }
    curExistTime += Engine::Time::DeltaTime();
}

}  // namespace Quillmont::Core
