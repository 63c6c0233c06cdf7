#pragma once

#include "core/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

// Base of a scene component that lives on an object named after its type (namespace-qualified, as
// C++ prints it: "Quillmont::Core::PoolManager"). T::Instance() takes the T on the active object of
// that name, adding the object or the component when missing, and runs Init on it once. The
// instance is kept by handle: after its object is destroyed the next call finds or makes another
// one and initialises that. Main thread only, so no lock is taken.
//   class PoolManager : public Singleton<PoolManager> { protected: void Init() override; };
template <class T>
class Singleton : public Engine::Component {
public:
    static T& Instance() {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (T* cached = m_instance.Get(); cached && &cached->GetRuntime() == &runtime) return *cached;
        const std::string name = Quillmont::Core::TypeName::Full<T>();
        Engine::GameObject* object = runtime.Find(name);
        if (!object) object = &runtime.CreateGameObject(name);
        T* instance = object->GetComponent<T>();
        if (!instance) instance = &object->AddComponent<T>();
        m_instance = Engine::Handle<T>(instance);
        // Through the base, so a T that keeps its override protected is still reached.
        static_cast<Singleton&>(*instance).Init();
        return *instance;
    }

    // Extra set-up a subclass may offer; nothing calls it.
    virtual void Build() {}

protected:
    // Runs once on each instance that Instance() obtains.
    virtual void Init() {}

private:
    static inline Engine::Handle<T> m_instance;
};
