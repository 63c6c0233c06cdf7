#pragma once

namespace Engine {
class ServiceContainer;
}

// The platform services of the game scene: the Android build settings, made on first request.
class PlatformInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};
