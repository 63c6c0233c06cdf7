/*
 * Empties a transform by taking handles to its children's objects and then asking the runtime to
 * destroy each one.
 */
#include "core/TransformExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Quillmont::Core {

void TransformExtensions::Clear(Engine::Transform& transform) {
    std::vector<Engine::Handle<Engine::GameObject>> children;
    children.reserve(static_cast<std::size_t>(transform.ChildCount()));
    for (int i = 0; i < transform.ChildCount(); ++i)
        children.emplace_back(transform.GetChild(i)->GetGameObject());

    Engine::Runtime& runtime = transform.GetRuntime();
    for (const auto& child : children) {
        // A handle gives null once its object is gone, so a child that vanished during an earlier
        // Destroy is skipped.
        if (Engine::GameObject* object = child.Get()) runtime.Destroy(*object);
    }
}

}  // namespace Quillmont::Core
