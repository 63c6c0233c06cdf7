#pragma once

namespace Engine {
class ServiceContainer;
}

// The platform services of the game scene: the Android build settings and what the publisher
// overlay's elements share, each made on first request, and the sound player, made from its
// template when the container is built; and the ad and analytics gate (InstallSdkBindings).
class PlatformInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
    // The ad and analytics gate SDKManager alone, made when the container is built so that the
    // publisher SDK's advert calls reach it from the start; the loading scene installs it.
    // Installing again binds nothing twice.
    static void InstallSdkBindings(Engine::ServiceContainer& container);
};
