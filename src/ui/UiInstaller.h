#pragma once

namespace Engine {
class ServiceContainer;
}

namespace Quillmont::Core::Ui {

// Puts the one shared UiManager into the container, created when the container is built so that
// every panel scene injected later finds the same instance.
class UiInstaller {
public:
    static void InstallBindings(Engine::ServiceContainer& container);
};

}  // namespace Quillmont::Core::Ui
