/*
 * Prepares the game when the manager is created and builds the level and its panel before the
 * first frame. InitGame loads the data hub first, because the crystal grants go through it. Touch
 * locking is only broadcast as an event; listeners do the blocking.
 */
#include "core/GameManager.h"

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

void GameManager::OnCreated() {
    // Set before InitGame, so that m_instance is already valid for whatever InitGame calls.
    m_instance = Engine::Handle<GameManager>(this);
    InitGame();
}

void GameManager::InitGame() {
    // Brings the hub into memory, where its Instance() finds it.
    Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);

    Engine::Application::Get().SetTargetFrameRate(kTargetFps);
    GetRuntime().Module<Engine::Input>().SetMultiTouchEnabled(false);

    if (!hub) {
        Engine::Log::Error(std::string("GameManager: the data hub \"") + Game::DataManager::kAssetPath +
                           "\" could not be loaded; the game cannot start");
        return;
    }
    InitSkinCatalogues();

    // The in-memory count has not been read yet, so a test build stores exactly the grant.
    const int packageMode = ReadPackageMode();
    // Both test modes get the same grant and SDK test mode; other package modes leave both
    // untouched here.
    if (packageMode == kPackageModeCommon) {
        if (hub->PlayerData()) hub->PlayerData()->AddCrystals(kTestBuildCrystals);
        SetSdkTestMode(true);
    }
    if (packageMode == kPackageModeSucai) {
        if (hub->PlayerData()) hub->PlayerData()->AddCrystals(kTestBuildCrystals);
        SetSdkTestMode(true);
    }
}

void GameManager::OnBeforeFirstFrame() {
    GenerateLevel();
    ShowGamePanel();
}

void GameManager::LockTouch() {
    // True means locked and false unlocked. No count is kept, so nested locks reach the listeners
    // as separate events.
    OnSuccessTouch.Invoke(true);
}

void GameManager::UnlockTouch() {
    OnSuccessTouch.Invoke(false);
}
