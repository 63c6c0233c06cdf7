/*
 * Start-up loads the AppManager asset, stores a copy of it in a module of the current runtime and
 * initialises that copy. Init fills the module and Current reads it back, so what either of them
 * sees depends on which runtime is current.
 */
#include "boot/InitHelper.h"

#include <memory>

#include "boot/AppManager.h"
#include "core/Constants.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace Quillmont::Core {

namespace {

// Keeps the copy for exactly as long as the application (the runtime) runs.
class RunningAppManager final : public Engine::RuntimeModule {
public:
    explicit RunningAppManager(Engine::Runtime&) {}
    std::unique_ptr<AppManager> copy;
};

}  // namespace

void InitHelper::Init() {
    auto& running = Engine::Runtime::Current().Module<RunningAppManager>();
    if (running.copy) {
        Engine::Log::Warning("InitHelper.Init called again; ignored");
        return;
    }
    AppManager* asset = Engine::Assets::Load<AppManager>(Constants::APP_MANAGER);
    if (!asset) {
        throw Engine::AssetError(
            Engine::Assets::Store().DisplayName(Constants::APP_MANAGER), "",
            "the core application manager could not be loaded; start-up cannot continue");
    }
    running.copy = Engine::Assets::Copy(*asset);
    // The copy is stored before its own Init runs, so code called from there already gets it from
    // Current, and a nested InitHelper::Init only warns.
    running.copy->Init();
}

AppManager* InitHelper::Current() {
    auto* running = Engine::Runtime::Current().FindModule<RunningAppManager>();
    return running ? running->copy.get() : nullptr;
}

}  // namespace Quillmont::Core
