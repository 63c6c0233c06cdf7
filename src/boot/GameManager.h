#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "engine/events/WorldEvent.h"
#include "gameplay/TouchLock.h"

class LevelManager;

// The root of the game scene: loads the data hub, sets up the engine and the build's grants when
// created, and starts the first level before its first frame. Also the game-wide touch lock.
class GameManager : public Engine::Component {
public:
    static constexpr int kTargetFps = 60;
    // How long after the game scene starts the loading screen may still begin its fade.
    static constexpr float kLoadingHandOverSeconds = 0.1f;
    static constexpr int kTestBuildCrystals = 50000;
    // Package modes of the build, as the Android side numbers them.
    static constexpr int kPackageModeNone = 0;
    static constexpr int kPackageModeCommon = 1;
    static constexpr int kPackageModeSucai = 2;
    static constexpr int kPackageModeCheat = 3;

    // The game root, set when it is created; none before (or once its object is gone).
    static GameManager* Instance() { return m_instance.Get(); }

    // true while touches are locked; the last raise wins. The lock itself lives with the drag, in
    // gameplay (TouchLock); the game root only forwards to it.
    static inline Engine::WorldEvent<bool>& OnSuccessTouch = TouchLock::OnSuccessTouch;

    // Runs when the object is created.
    void InitGame();

    // The scene's level manager, set when the scene is built; none until then.
    ::LevelManager* LevelManager() const;
    void SetLevelManager(::LevelManager* levelManager);

    void LockTouch();
    void UnlockTouch();

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;

    // Both catalogues open their start skins on a first start and paint their selected skins.
    virtual void InitSkinCatalogues();
    // Skins the command line asked for (StartSkins), previewed on the first level.
    virtual void ShowStartSkins();
    // The build settings' package mode, through the container's AndroidManager; none without one.
    virtual int ReadPackageMode() const;
    virtual void SetSdkTestMode(bool testMode);
    // Builds the level of the stored level number through the level manager.
    virtual void GenerateLevel();
    // Shows "GamePanel", unloading every other shown panel, once that panel's scene exists.
    virtual void ShowGamePanel();

private:
    static inline Engine::WorldInstance<GameManager> m_instance;
    Engine::Handle<::LevelManager> m_levelManager;
};
