#pragma once

namespace Engine {
class ServiceContainer;
}

namespace Quillmont::Core {

// The core services every screen may ask for, each made on its first request: the timer, the
// object pools and the internet check.
class CoreInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};

}  // namespace Quillmont::Core
