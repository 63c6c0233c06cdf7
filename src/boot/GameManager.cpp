/*
 * Brings the game scene up in two stages. On creation it loads the data hub, applies the engine
 * settings, prepares the skin catalogues and applies what the build's package mode grants. Before
 * the first frame it generates the level, puts any asked-for skins over it and shows the in-level
 * panel. The level manager is handed in between the two stages, so nothing in the first may use
 * it. The catalogue and skin steps reach the hub through its Instance(), which relies on the load
 * in InitGame.
 */
#include "boot/GameManager.h"

#include "boot/LoadingManager.h"

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "gameplay/LevelManager.h"
#include "platform/AndroidManager.h"
#include "platform/SDKManager.h"
#include "progression/PopItSkinData.h"
#include "progression/StartSkins.h"
#include "progression/TableSkinData.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

void GameManager::OnCreated() {
    // Set ahead of InitGame, so code reached from there can already find the root through
    // Instance().
    m_instance.Set(this);
    InitGame();
}

void GameManager::InitGame() {
    // Brings the hub into memory, where its Instance() finds it.
    Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);

    // These two settings need no hub, so they are applied even when its load has failed.
    Engine::Application::Get().SetTargetFrameRate(kTargetFps);
    GetRuntime().Module<Engine::Input>().SetMultiTouchEnabled(false);

    if (!hub) {
        Engine::Log::Error(std::string("GameManager: the data hub \"") + Game::DataManager::kAssetPath +
                           "\" could not be loaded; the game cannot start");
        // Leaves out the catalogues and the package mode's grants, which all work on the hub's
        // data.
        return;
    }
    InitSkinCatalogues();

    // The in-memory count has not been read yet, so a test build stores exactly the grant.
    const int packageMode = ReadPackageMode();
    // At most one of the two branches runs. Modes 1 and 2 each add 50000 crystals and turn on the
    // SDK's test mode; modes 0 and 3 match neither and change nothing here.
    if (packageMode == kPackageModeCommon) {
        if (hub->PlayerData()) hub->PlayerData()->AddCrystals(kTestBuildCrystals);
        SetSdkTestMode(true);
    }
    if (packageMode == kPackageModeSucai) {
        if (hub->PlayerData()) hub->PlayerData()->AddCrystals(kTestBuildCrystals);
        SetSdkTestMode(true);
    }
}

int GameManager::ReadPackageMode() const {
    auto* android = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<AndroidManager>();
    if (!android) return kPackageModeNone;
    const PackageMode mode = android->PcgMode();
    if (mode != PackageMode::none)
        Engine::Log::Info(std::string("Build settings: package mode ") + PackageModeName(mode));
    // The cast relies on PackageMode having the same numbers as the kPackageMode constants
    // InitGame compares with.
    return static_cast<int>(mode);
}

void GameManager::InitSkinCatalogues() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return;
    if (PopItSkinData* popIts = hub->PopItSkinData()) popIts->Init();
    if (TableSkinData* tables = hub->TableSkinData()) tables->Init();
}

void GameManager::SetSdkTestMode(bool testMode) {
    if (SDKManager* sdk = SDKManager::Find()) sdk->TestMode = testMode;
}

void GameManager::OnBeforeFirstFrame() {
    // The loading screen fades over the table as the game scene starts: the first pieces grow in
    // once it has gone, a frame or two of hand-over later.
    if (m_levelManager)
        m_levelManager->DelayNextGrowIn(LoadingManager::kFadeOutSeconds + kLoadingHandOverSeconds);
    // Comes after the delay is set, since that delay is for the next grow-in.
    GenerateLevel();
    ShowStartSkins();
    ShowGamePanel();
}

void GameManager::ShowStartSkins() {
    const auto* start = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<StartSkins>();
    const Game::DataManager* hub = Game::DataManager::Instance();
    if (!start || !hub) return;
    // After the level's own preview, so the asked-for skins are what the first level shows.
    if (!start->popIt.empty()) {
        // A missing catalogue gives null just as an unknown name does, so both end in the error
        // below. The table skin is still tried afterwards.
        if (PopItSkinItem* skin = hub->PopItSkinData() ? hub->PopItSkinData()->Find(start->popIt) : nullptr) {
            skin->TrySelect();
        } else {
            Engine::Log::Error("GameManager: no pop-it skin \"" + start->popIt + "\" to show");
        }
    }
    if (!start->table.empty()) {
        if (TableSkinItem* skin = hub->TableSkinData() ? hub->TableSkinData()->Find(start->table) : nullptr) {
            skin->TrySelect();
        } else {
            Engine::Log::Error("GameManager: no table skin \"" + start->table + "\" to show");
        }
    }
}

::LevelManager* GameManager::LevelManager() const {
    return m_levelManager.Get();
}

void GameManager::SetLevelManager(::LevelManager* levelManager) {
    m_levelManager = Engine::Handle<::LevelManager>(levelManager);
}

void GameManager::GenerateLevel() {
    if (!m_levelManager) {
        // Only the level is given up: OnBeforeFirstFrame still goes on to the skins and the panel.
        Engine::Log::Error("GameManager: no level manager in the scene, so no level to play");
        return;
    }
    m_levelManager->GenerateLevel();
}

void GameManager::ShowGamePanel() {
    // The in-level panel's scene comes with the screens; until then there is nothing to show.
    if (!Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)) return;
    // An unregistered scene is passed over quietly, but a registered one with no panel manager is
    // logged as an error.
    auto* ui = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<Quillmont::Core::Ui::UiManager>();
    if (!ui) {
        Engine::Log::Error("GameManager: no panel manager to show \"GamePanel\" with");
        return;
    }
    ui->ShowUiPanel(Game::GameScenes::GamePanel, true);
}

void GameManager::LockTouch() {
    TouchLock::LockTouch();
}

void GameManager::UnlockTouch() {
    TouchLock::UnlockTouch();
}
