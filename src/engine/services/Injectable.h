#pragma once

namespace Engine {

class ServiceContainer;

// Implemented by services and components that take their dependencies from a ServiceContainer.
// There is no reflection to fill fields, so Inject resolves what the object needs into its own
// fields. The container calls it once per object: for plain singletons when they are made, for
// components when their scene loads (before any of their OnCreated) or when their object is
// injected. OnAfterInjection follows once every object injected alongside has had its Inject, so
// it may talk to siblings that are injected too.
class Injectable {
public:
    virtual ~Injectable() = default;

    virtual void Inject(ServiceContainer& container) { (void)container; }
    virtual void OnAfterInjection() {}

    bool IsInjected() const { return m_injected; }

protected:
    Injectable() = default;
    // A copy is a new object that still needs its own injection.
    Injectable(const Injectable&) {}
    Injectable& operator=(const Injectable&) { return *this; }

private:
    friend class ServiceContainer;
    bool m_injected = false;
};

}  // namespace Engine
