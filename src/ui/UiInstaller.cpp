/*
 * Binds UiManager as a single instance; NonLazy creates it without waiting for a first resolve.
 */
#include "ui/UiInstaller.h"

#include "engine/services/ServiceContainer.h"
#include "ui/UiManager.h"

namespace Quillmont::Core::Ui {

void UiInstaller::InstallBindings(Engine::ServiceContainer& container) {
    container.BindSingle<UiManager>().NonLazy();
}

}  // namespace Quillmont::Core::Ui
