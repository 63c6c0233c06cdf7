#pragma once

#include "engine/core/Handle.h"
#include "engine/core/WorldLocal.h"

namespace Engine {

// The one T a class keeps class-wide, per runtime, by handle: none until Set in this runtime, and
// none again once that object is deleted. Asking for it never makes one.
//   static inline Engine::WorldInstance<GameManager> m_instance;   // Instance(): m_instance.Get()
template <class T>
class WorldInstance {
public:
    constexpr WorldInstance() noexcept = default;

    T* Get() const {
        const Handle<T>* handle = m_handle.Find();
        return handle ? handle->Get() : nullptr;
    }
    void Set(T* instance) { m_handle.Get() = Handle<T>(instance); }

private:
    WorldLocal<Handle<T>> m_handle;
};

}  // namespace Engine
