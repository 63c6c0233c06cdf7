/*
 * Registers the collect pool and its controller with a service container. The overload without a
 * template loads it and hands it to the other, which does the binding.
 */
#include "effects/framework/collect/CollectInstaller.h"

#include "effects/framework/collect/CollectController.h"
#include "effects/framework/collect/PoolCollectElements.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core::Effects::CollectEffect {

void CollectInstaller::InstallBindings(Engine::ServiceContainer& container,
                                       std::shared_ptr<const Engine::Template> collectPool) {
    // The controller's binding stands for both, so a repeated call changes nothing and makes no
    // second pool.
    if (container.IsBound<CollectController>()) return;
    container.BindFromTemplate<PoolCollectElements>(std::move(collectPool)).NonLazy();
    // Comes after the pool's binding, since the controller is taken from the same instance.
    container.BindAlongside<CollectController, PoolCollectElements>();
}

void CollectInstaller::InstallBindings(Engine::ServiceContainer& container) {
    std::shared_ptr<const Engine::Template> pool = Engine::Assets::LoadTemplate(kCollectPoolPath);
    if (!pool) {
        Engine::Log::Error(std::string("Collect: the template \"") + kCollectPoolPath +
                           "\" could not be loaded; nothing will fly");
        return;
    }
    InstallBindings(container, std::move(pool));
}

}  // namespace Quillmont::Core::Effects::CollectEffect
