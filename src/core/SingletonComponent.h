#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldInstance.h"

// Base of a scene component reached through T::Instance(): the first active T in the current
// world, or none; it never makes one (the scene, or an installer, puts it there). The instance is
// kept by handle, per world, so once its object is destroyed the next call searches again.
//   class CoinManager : public SingletonComponent<CoinManager> { ... };
template <class T>
class SingletonComponent : public Engine::Component {
public:
    static T* Instance() {
        if (T* cached = m_instance.Get()) return cached;
        T* found = Engine::Runtime::Current().FindObjectOfType<T>();
        if (found) m_instance.Set(found);
        return found;
    }

private:
    static inline Engine::WorldInstance<T> m_instance;
};
