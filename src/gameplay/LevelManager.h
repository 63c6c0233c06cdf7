#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Template;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class UiManager;
}

class LevelBonusItemInfo;
class SDKManager;
class LevelController;
class LevelData;

// Owns the level on the table: builds the template for the stored level (or a bonus offer's),
// replacing the previous one, tells the ad, analytics and reward layers that a level starts, shows
// the settle panel when a level is won and ends the level when that panel is left. It sits at the
// identity placement, so a level keeps the world placement it was authored at.
//
// A level it spawns knows it (LevelController::GetLevelManager), so bubbles and the drag reach it
// through the level they belong to. It takes the level catalogue before its first frame, ahead of
// GameManager, which builds the first level in its own.
class LevelManager : public Engine::Component, public Engine::Injectable {
public:
    // Runs before every default-ordered first-frame step (GameManager's among them). Orders are
    // kept per exact type: a subclass declares its own.
    static constexpr int kExecutionOrder = -100;
    // While a panel animates, the new-level interstitial is tested again this often.
    static constexpr int kInterstitialWaitMs = 100;
    // Between hiding the settle panel and ending the level.
    static constexpr int kNextLevelDelayMs = 10;
    // In a build without the settle screen: how long a won level stays on the table after the
    // moment the settle panel would have shown, before the next level replaces it.
    static constexpr int kNoSettlePanelNextLevelDelayMs = 1000;

    void Inject(Engine::ServiceContainer& container) override;

    // Builds the normal level of the stored level number.
    void GenerateLevel();
    // The next level built holds its pieces at nothing this long before they grow in: the first
    // level of a run waits for the loading screen to fade. Taken once by that level.
    void DelayNextGrowIn(float seconds) { m_nextGrowInDelay = seconds; }
    float TakeGrowInDelay() { return std::exchange(m_nextGrowInDelay, 0.0f); }
    // The same as GenerateLevel (the caller has moved the counter already, or not at all).
    void GenerateCurrentLevel();
    // Stores the next level number, then builds it.
    void GenerateNextLevel();
    // Builds the offer's bonus level; the level counter and the reward track stay as they are.
    void GenerateBonusLevel(const LevelBonusItemInfo& levelBonusItemInfo);
    void GenerateNextBonusLevel(const LevelBonusItemInfo& levelBonusItemInfo);
    // Asks for the new-level interstitial once no shown panel animates: at once when none does,
    // else tested again every 100 ms of wall-clock time.
    void TryShowInterstitial();
    // Deactivates the level's object.
    void HideLevel();

    // The drag landed a piece: counts it; true once every piece is placed.
    bool IsAllUseZones();
    // A bubble finished popping: the level's end test.
    void CheckEndLevel();
    // Shows "SettlePanel" over the panels already shown. A build without that screen ends the won
    // level on the table a second later (and, without the in-level panel to move on from there,
    // builds the next one), so play goes on.
    void ShowSettlePanel();
    // Hides "SettlePanel", then 10 ms later ends the level on the table.
    void NextLevel();

    // The level on the table, or none.
    LevelController* CurrentLevel() const;
    Engine::Transform* TransformCurrentLevel() const;
    // Unpopped bubbles of the level, less one (the pop being counted); 0 without a level.
    int LeftPopCount() const;
    // Bubbles left on the bonus level's current side; 0 without a level.
    int BonusLeftPopCount() const;

    // The catalogue taken from the data hub; none before the first frame.
    const LevelData* GetLevelData() const { return m_levelData; }

protected:
    void OnBeforeFirstFrame() override;

    // ---- the layers around a level start: analytics, the ad layer's statistics and interstitial ----
    virtual void AnalyticsStartLevel();
    virtual void AnalyticsStartBonusLevel();
    // The level number as a decimal string.
    virtual void StartLevelEvents(const std::string& level);
    // The ad layer decides whether an advertisement is actually shown.
    virtual void LaunchInterstitialNewLevel();
    // Shows a due single reward's skin on the toy or the table as a preview (the hub's track).
    virtual void NowSingleLevelReward();
    // Whether some shown panel plays an animation; by default asks every shown panel.
    virtual bool IsInAnimation();
    // Whether this build has the settle screen; without it a won level moves on with no panel.
    virtual bool HasSettlePanel() const;
    // Whether this build has the in-level panel, whose end-of-level flow builds the next level.
    virtual bool HasGamePanel() const;

private:
    static Engine::Task<void> WaitAndLaunchInterstitial(Engine::Handle<LevelManager> self);
    static Engine::Task<void> HideSettleAndEndLevel(Engine::Handle<LevelManager> self);
    static Engine::Task<void> MoveOnWithoutSettlePanel(Engine::Handle<LevelManager> self,
                                                       Engine::Handle<LevelController> won);

    Quillmont::Core::Ui::UiManager* UiManager();
    void TakeLevelData();
    void DestroyCurrentLevel();
    // Instantiates under this transform and takes the root's LevelController; false, logged with
    // `what`, when there is no template or no controller on its root.
    // `builtNoLevel`, when given, is set when the template built but held no level (a description
    // whose cut fails, found when it is first built).
    bool Spawn(const std::shared_ptr<const Engine::Template>& level, const std::string& what,
               bool* builtNoLevel = nullptr);

    Engine::Handle<LevelController> m_currentLevel;
    float m_nextGrowInDelay = 0.0f;
    // Owned by the asset store, which outlives the scene.
    LevelData* m_levelData = nullptr;
    // The shared panel manager, owned by the service container.
    Quillmont::Core::Ui::UiManager* m_gameUiManager = nullptr;
    // The ad and analytics gate, owned by the service container; none outside the game's services.
    SDKManager* m_sdk = nullptr;
};
