#pragma once

#include "core/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

// Base of a scene component reached through T::Instance(): the first active T in the current
// world, or, when there is none, a new object "SingleTon_ <T's name>" carrying one. The instance is
// kept by handle, so once its object is destroyed the next call searches (or creates) again.
//   class CoinManager : public SingletonComponent<CoinManager> { ... };
template <class T>
class SingletonComponent : public Engine::Component {
public:
    static T& Instance() {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (T* cached = m_instance.Get(); cached && &cached->GetRuntime() == &runtime) return *cached;
        T* found = runtime.FindObjectOfType<T>();
        if (!found) {
            Engine::GameObject& object =
                runtime.CreateGameObject("SingleTon_ " + Quillmont::Core::TypeName::Short<T>());
            found = &object.AddComponent<T>();
        }
        m_instance = Engine::Handle<T>(found);
        return *found;
    }

private:
    static inline Engine::Handle<T> m_instance;
};
