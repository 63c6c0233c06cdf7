#pragma once

#include "core/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldInstance.h"

// Base of a scene component that lives on an object named after its type (namespace-qualified, as
// C++ prints it: "Quillmont::Core::PoolManager"), put there by an installer. T::Instance() finds
// the T on the active object of that name in the current world and runs Init on it once; it never
// makes one, so without that object it is none. The instance is kept by handle, per world: after
// its object is destroyed the next call looks again. Main thread only, so no lock is taken.
//   class PoolManager : public Singleton<PoolManager> { protected: void Init() override; };
template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        if (T* cached = m_instance.Get()) return cached;
        Engine::GameObject* object = Engine::Runtime::Current().Find(Quillmont::Core::TypeName::Full<T>());
        T* instance = object ? object->GetComponent<T>() : nullptr;
        if (!instance) return nullptr;
        m_instance.Set(instance);
        Singleton& base = *instance;  // through the base, so a T that keeps Init protected is reached
        if (!base.m_initialised) {
            base.m_initialised = true;
            base.Init();
        }
        return instance;
    }

    // Extra set-up a subclass may offer; nothing calls it.
    virtual void Build() {}

protected:
    // Runs once on each instance that Instance() finds.
    virtual void Init() {}

private:
    static inline Engine::WorldInstance<T> m_instance;
    bool m_initialised = false;
};
