#pragma once

namespace Engine {
class ServiceContainer;
}

namespace Quillmont::Core {

// The core services every screen may ask for: the timer and the object pools, each made on its
// first request.
class CoreInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};

}  // namespace Quillmont::Core
