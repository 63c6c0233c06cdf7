#pragma once

#include <memory>

namespace Engine {
class ServiceContainer;
class Template;
}  // namespace Engine

namespace Quillmont::Core::Effects::CollectEffect {

// Binds the collect pool and the collect controller to the two components of one new instance of
// the collect template, made when the container is built.
class CollectInstaller {
public:
    // The collect template, "Prefabs/CollectPool" under the content root.
    static constexpr const char* kCollectPoolPath = "Prefabs/CollectPool";

    static void InstallBindings(Engine::ServiceContainer& container,
                                std::shared_ptr<const Engine::Template> collectPool);
    // With the template loaded from kCollectPoolPath; an error and no bindings when it is missing.
    static void InstallBindings(Engine::ServiceContainer& container);
};

}  // namespace Quillmont::Core::Effects::CollectEffect
