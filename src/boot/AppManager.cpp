#include "boot/AppManager.h"

#include "boot/ManagersConfig.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

POPFOLD_DATA_ASSET(Quillmont::Core::AppManager, Quillmont::Core::AppManager::kTypeName)

namespace Quillmont::Core {

void AppManager::Read(Engine::JsonReader& reader) {
    m_managersConfig = Engine::Assets::Reference<ManagersConfig>(reader.Field("managersConfig"));
}

void AppManager::Init() {
    auto& app = Engine::Application::Get();
    app.SetTargetFrameRate(Target_Fps);
    m_onLowMemory = app.OnLowMemory.Subscribe([this] { ApplicationOnLowMemory(); });
    if (m_managersConfig) m_managersConfig->Init();
    m_initialized = true;
}

void AppManager::ApplicationOnLowMemory() {
    // Memory is freed as soon as the last owner lets go, so dropping the unused cache is all.
    Engine::Assets::UnloadUnused();
}

}  // namespace Quillmont::Core
