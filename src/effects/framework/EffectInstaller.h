#pragma once

#include <memory>

namespace Engine {
class ServiceContainer;
class Template;
}  // namespace Engine

namespace Quillmont::Core::Effects {

// Binds the effect registry and the manager: Effects is the registry component of one new
// instance of the effects template, made on first request; the EffectManager is made when the
// container is built, which makes the registry and its start-up instances.
class EffectInstaller {
public:
    // The registry's template, "Prefabs/Effects" under the content root.
    static constexpr const char* kEffectsTemplatePath = "Prefabs/Effects";

    static void InstallBindings(Engine::ServiceContainer& container,
                                std::shared_ptr<const Engine::Template> effects);
    // With the template loaded from kEffectsTemplatePath; an error and no bindings when it is missing.
    static void InstallBindings(Engine::ServiceContainer& container);
};

}  // namespace Quillmont::Core::Effects
