/*
 * Prepares a container for playing effects: it loads the effects template, binds the registry
 * component to it and binds a single manager.
 */
#include "effects/framework/EffectInstaller.h"

#include "effects/framework/EffectManager.h"
#include "effects/framework/Effects.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core::Effects {

void EffectInstaller::InstallBindings(Engine::ServiceContainer& container,
                                      std::shared_ptr<const Engine::Template> effects) {
    // A container that already has a manager keeps its bindings, so installing twice does not add
    // a second registry. The overload below still asks for the template before it gets here.
    if (container.IsBound<EffectManager>()) return;
    container.BindFromTemplate<Effects>(std::move(effects));
    container.BindSingle<EffectManager>().NonLazy();
}

void EffectInstaller::InstallBindings(Engine::ServiceContainer& container) {
    std::shared_ptr<const Engine::Template> effects = Engine::Assets::LoadTemplate(kEffectsTemplatePath);
    if (!effects) {
        Engine::Log::Error(std::string("Effects: the template \"") + kEffectsTemplatePath +
                           "\" could not be loaded; no effect will play");
        return;
    }
    InstallBindings(container, std::move(effects));
}

}  // namespace Quillmont::Core::Effects
