#pragma once

namespace Engine {
class ServiceContainer;
}

// The platform services of the game scene: the Android build settings and what the publisher
// overlay's elements share, each made on first request, and the sound player, made from its
// template when the container is built.
class PlatformInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};
