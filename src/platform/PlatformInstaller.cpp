#include "platform/PlatformInstaller.h"

#include "engine/services/ServiceContainer.h"
#include "platform/AndroidManager.h"
#include "platform/OrvCanvasRegistry.h"

void PlatformInstaller::InstallBindings(Engine::ServiceContainer& container) {
    if (!container.IsBound<AndroidManager>()) container.BindSingle<AndroidManager>();
    if (!container.IsBound<OrvCanvasRegistry>()) container.BindSingle<OrvCanvasRegistry>();
}
