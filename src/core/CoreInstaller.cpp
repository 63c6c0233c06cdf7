/*
 * Binds the shared services into a container, skipping each type that is already bound, so a
 * binding made earlier is kept and a repeated call is harmless.
 */
#include "core/CoreInstaller.h"

#include "core/Network.h"
#include "core/PoolManager.h"
#include "core/TimerManager.h"
#include "engine/services/ServiceContainer.h"

namespace Quillmont::Core {

void CoreInstaller::InstallBindings(Engine::ServiceContainer& container) {
    if (!container.IsBound<TimerManager>()) TimerManager::Bind(container);
    if (!container.IsBound<PoolManager>()) PoolManager::Bind(container);
    if (!container.IsBound<Network>()) container.BindSingle<Network>();
}

}  // namespace Quillmont::Core
