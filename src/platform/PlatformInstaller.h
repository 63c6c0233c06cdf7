#pragma once

namespace Engine {
class ServiceContainer;
}

// The platform services of the game scene, each made on first request: the Android build settings
// and what the publisher overlay's elements share.
class PlatformInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};
