/*
 * Turns a JSON list into manager references and initialises them in that order. Read has to run
 * before Init, which otherwise walks an empty list. The macros tie each asset type to its type
 * name.
 */
#include "boot/ManagersConfig.h"

#include "boot/ConfigManager.h"
#include "boot/DataManager.h"
#include "boot/EventManager.h"
#include "boot/GamePlayManager.h"
#include "boot/MetaManager.h"
#include "boot/UiManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

// The placeholder managers are registered here, next to the list that names them, so that they
// are linked in wherever the config is.
POPFOLD_DATA_ASSET(Quillmont::Core::ManagersConfig, Quillmont::Core::ManagersConfig::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::ConfigManager, Quillmont::Core::ConfigManager::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::DataManager, Quillmont::Core::DataManager::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::EventManager, Quillmont::Core::EventManager::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::GamePlayManager, Quillmont::Core::GamePlayManager::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::MetaManager, Quillmont::Core::MetaManager::kTypeName)
POPFOLD_DATA_ASSET(Quillmont::Core::UiManager, Quillmont::Core::UiManager::kTypeName)

namespace Quillmont::Core {

void ManagersConfig::Read(Engine::JsonReader& reader) {
    // Emptied first, so that reading again replaces the list instead of appending to it and
    // initialising managers twice.
    m_managers.clear();
    for (Engine::JsonReader entry : reader.Field("managers").Array()) {
        m_managers.push_back(Engine::Assets::Reference<BaseManager>(entry));
    }
}

void ManagersConfig::Init() {
    // There is no null test, as each entry must have resolved in Read. A manager listed twice is
    // initialised twice.
    for (BaseManager* manager : m_managers) manager->Init();
}

}  // namespace Quillmont::Core
