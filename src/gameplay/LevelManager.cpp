/*
 * Builds the level to play from the catalogue, keeps a handle on the one on the table, and carries
 * play from a won level to the next. Both the normal and the bonus path report the start, queue an
 * interstitial, clear the table and go through Spawn, which sets m_currentLevel on success. The
 * catalogue must be taken before either path runs, or the call logs an error and leaves the table
 * empty. Delayed steps are detached tasks that hold handles, since the manager or level may be
 * gone when they wake.
 */
#include "gameplay/LevelManager.h"

#include "progression/LevelRewardData.h"

#include "core/PlayerData.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Tasks.h"
#include "gameplay/CameraManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelData.h"
#include "platform/BriskoAdsManager.h"
#include "platform/GameAnalytics.h"
#include "platform/SDKManager.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/TypeStress.h"
#include "sdk/Brisko.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"
#include "ui/UiPanelBase.h"

POPFOLD_EXECUTION_ORDER(LevelManager, LevelManager::kExecutionOrder)

namespace {

::PlayerData* HubPlayerData() {
    // Null covers both a missing hub and a hub without player data, so callers need one test.
    Game::DataManager* hub = Game::DataManager::Instance();
    return hub ? hub->PlayerData() : nullptr;
}

}  // namespace

void LevelManager::Inject(Engine::ServiceContainer& container) {
    // TryResolve may leave either pointer null; UiManager() and StartLevelEvents look again when
    // they need the service.
    m_gameUiManager = container.TryResolve<Quillmont::Core::Ui::UiManager>();
    m_sdk = container.TryResolve<SDKManager>();
}

void LevelManager::AnalyticsStartLevel() {
    GameAnalytics::AnalyticsStartLevel();
}

void LevelManager::AnalyticsStartBonusLevel() {
    GameAnalytics::AnalyticsStartBonusLevel();
}

void LevelManager::StartLevelEvents(const std::string& level) {
    // A manager made outside an injected scene finds the shared one on first use.
    if (!m_sdk) m_sdk = SDKManager::Find();
    if (m_sdk) m_sdk->StartLevelEvents(level);
}

void LevelManager::LaunchInterstitialNewLevel() {
    BriskoAdsManager::LaunchInterstitialNewLevel();
}

void LevelManager::OnBeforeFirstFrame() {
    TakeLevelData();
}

void LevelManager::TakeLevelData() {
    // A manager made on demand outside the game scene may find no hub; building a level then
    // says why it cannot.
    Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return;
    m_levelData = Engine::Assets::Load<LevelData>(hub->LevelDataPath());
    if (!m_levelData)
        Engine::Log::Error("LevelManager: the level catalogue \"" + hub->LevelDataPath() +
                           "\" could not be loaded");
}

void LevelManager::GenerateLevel() {
    AnalyticsStartLevel();
    // Detached, so building goes on below without waiting for panels to finish or for the ad.
    TryShowInterstitial();
    // The old level goes before any check that can fail, so each early return below leaves no
    // current level.
    DestroyCurrentLevel();

    ::PlayerData* player = HubPlayerData();
    if (!player) {
        Engine::Log::Error("LevelManager: no data hub with player data, so no level number to build");
        return;
    }
    const int level = player->Level();
    const std::string what = "level " + std::to_string(level);
    if (!m_levelData) {
        Engine::Log::Error("LevelManager: " + what + " cannot be built: the level catalogue was not taken");
        return;
    }
    // Set by Spawn only when a template was instantiated but its root has no LevelController. A
    // null template or an unknown stress type leaves it false and ends here without a second try.
    bool builtNoLevel = false;
    if (!Spawn(m_levelData->GetLevelToIndex(level), what, &builtNoLevel)) {
        // A level file is cut when first built: one that turns out not to build costs that level
        // only, as one that does not load at all does.
        if (!builtNoLevel) return;
        Engine::Log::Warning("Level " + std::to_string(level) +
                             " is skipped; playing a random level instead");
        // No flag is passed, so there is one fallback at most. The player's number is untouched:
        // if level 12 does not build, the random level is still logged and reported to
        // StartLevelEvents as 12.
        if (!Spawn(m_levelData->GetRandomLevelVariant(), what)) return;
    }
    // From here m_currentLevel is set, because both failed Spawn paths have returned. The reward
    // step and the level event therefore run only for a level that was really built.
    m_currentLevel->InitCrystal();
    NowSingleLevelReward();
    StartLevelEvents(std::to_string(level));
}

void LevelManager::NowSingleLevelReward() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    if (!hub) return;
    if (LevelRewardData* track = hub->LevelRewardData()) track->NowSingleLevelReward();
}

void LevelManager::GenerateCurrentLevel() {
    GenerateLevel();
}

void LevelManager::GenerateNextLevel() {
    ::PlayerData* player = HubPlayerData();
    // Returning here keeps the current level on the table, whereas GenerateLevel would clear it
    // before finding that there is no player data.
    if (!player) {
        Engine::Log::Error("LevelManager: no data hub with player data, so no next level to store");
        return;
    }
    // Must come before GenerateLevel, which reads the number back through Level(). If the build
    // then fails, the number has already moved on.
    player->NextLevel();
    GenerateLevel();
}

void LevelManager::GenerateBonusLevel(const LevelBonusItemInfo& levelBonusItemInfo) {
    AnalyticsStartBonusLevel();
    TryShowInterstitial();
    DestroyCurrentLevel();

    const std::string what = "the bonus level of \"" + levelBonusItemInfo.Path() + "\"";
    if (!m_levelData) {
        Engine::Log::Error("LevelManager: " + what + " cannot be built: the level catalogue was not taken");
        return;
    }
    // Unlike GenerateLevel, a bonus level that does not build has no random replacement, and a
    // built one triggers neither the reward step nor StartLevelEvents.
    if (!Spawn(m_levelData->GetBonusLevelToIndex(levelBonusItemInfo), what)) return;
    m_currentLevel->InitCrystal();
}

void LevelManager::GenerateNextBonusLevel(const LevelBonusItemInfo& levelBonusItemInfo) {
    GenerateBonusLevel(levelBonusItemInfo);
}

void LevelManager::TryShowInterstitial() {
    WaitAndLaunchInterstitial(Engine::Handle<LevelManager>(this)).Forget();
}

Engine::Task<void> LevelManager::WaitAndLaunchInterstitial(Engine::Handle<LevelManager> self) {
    while (self && self->IsInAnimation()) co_await Engine::Tasks::Delay(kInterstitialWaitMs);
    // The handle is tested again because the manager may have been destroyed during a delay; the
    // loop also ends in that case, and no ad is launched.
    if (self) self->LaunchInterstitialNewLevel();
}

void LevelManager::HideLevel() {
    // Only deactivates the level: m_currentLevel still points to it, so the counts and EndLevel
    // keep working on it.
    if (LevelController* level = CurrentLevel()) level->GetGameObject().SetActive(false);
}

bool LevelManager::IsAllUseZones() {
    LevelController* level = CurrentLevel();
    return level && level->IsAllUseZones();
}

void LevelManager::CheckEndLevel() {
    if (LevelController* level = CurrentLevel()) level->CheckAllPopItItems();
}

void LevelManager::ShowSettlePanel() {
    // Without a registered settle panel, a won level moves on by itself after a delay; an
    // unfinished one is left as it is.
    if (!HasSettlePanel()) {
        LevelController* level = CurrentLevel();
        if (level && level->IsEndLevel())
            MoveOnWithoutSettlePanel(Engine::Handle<LevelManager>(this),
                                     Engine::Handle<LevelController>(level))
                .Forget();
        return;
    }
    if (auto* ui = UiManager()) ui->ShowUiPanel(Game::GameScenes::SettlePanel, false);
}

Engine::Task<void> LevelManager::MoveOnWithoutSettlePanel(Engine::Handle<LevelManager> self,
                                                          Engine::Handle<LevelController> won) {
    // The won level is passed in, not looked up after the wait, so that the check below can tell
    // it from a newer one.
    co_await Engine::Tasks::Delay(kNoSettlePanelNextLevelDelayMs);
    // Someone else (the autoplayer, a test) may have moved on already: leave their level alone.
    if (!self || !won || self->CurrentLevel() != won.Get()) co_return;
    won->EndLevel();
    // The in-level panel's end-of-level flow, when there is one, moves on from the end stage itself.
    if (!self->HasGamePanel()) self->GenerateNextLevel();
}

bool LevelManager::HasSettlePanel() const {
    return Engine::SceneManager::IsRegistered(Game::GameScenes::SettlePanel);
}

bool LevelManager::HasGamePanel() const {
    return Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel);
}

void LevelManager::NextLevel() {
    HideSettleAndEndLevel(Engine::Handle<LevelManager>(this)).Forget();
}

Engine::Task<void> LevelManager::HideSettleAndEndLevel(Engine::Handle<LevelManager> self) {
    if (auto* ui = self->UiManager()) ui->HidePanel(Game::GameScenes::SettlePanel);
    co_await Engine::Tasks::Delay(kNextLevelDelayMs);
    if (!self) co_return;
    // Whatever level is on the table by then; none (the scene is going) ends nothing.
    if (LevelController* level = self->CurrentLevel()) level->EndLevel();
}

LevelController* LevelManager::CurrentLevel() const {
    return m_currentLevel.Get();
}

Engine::Transform* LevelManager::TransformCurrentLevel() const {
    LevelController* level = CurrentLevel();
    return level ? &level->GetTransform() : nullptr;
}

int LevelManager::LeftPopCount() const {
    LevelController* level = CurrentLevel();
    // One less than the level's own count, so 5 left there reads as 4 here; BonusLeftPopCount
    // passes its count on unchanged.
    return level ? level->LeftPopCount() - 1 : 0;
}

int LevelManager::BonusLeftPopCount() const {
    LevelController* level = CurrentLevel();
    return level ? level->BonusLeftPopCount() : 0;
}

bool LevelManager::IsInAnimation() {
    Quillmont::Core::Ui::UiManager* ui = UiManager();
    // With no UI manager nothing counts as animating, so a waiting interstitial launches at once.
    if (!ui) return false;
    for (auto* panel : GetRuntime().FindObjectsOfType<Quillmont::Core::Ui::UiPanelBase>()) {
        // Both tests are needed: a panel that is animating but not showed must not hold the
        // interstitial back.
        if (ui->IsShowed(panel->Scene()) && panel->IsInAnimation()) return true;
    }
    return false;
}

Quillmont::Core::Ui::UiManager* LevelManager::UiManager() {
    // A manager made outside an injected scene finds the shared one on first use.
    if (!m_gameUiManager)
        m_gameUiManager =
            GetRuntime().Module<Engine::ServiceContainer>().TryResolve<Quillmont::Core::Ui::UiManager>();
    return m_gameUiManager;
}

void LevelManager::DestroyCurrentLevel() {
    LevelController* level = CurrentLevel();
    if (!level) return;
    // Out of the picture at once: the destroy waits for the frame's end, and the next level's
    // pieces are drawn this very frame.
    level->GetGameObject().SetActive(false);
    GetRuntime().Destroy(level->GetGameObject());
    // Cleared now, not at the frame's end, so CurrentLevel() stops returning the dying level and a
    // failed build leaves null.
    m_currentLevel = Engine::Handle<LevelController>();
}

bool LevelManager::Spawn(const std::shared_ptr<const Engine::Template>& level, const std::string& what,
                         bool* builtNoLevel) {
    if (!level) {
        Engine::Log::Error("LevelManager: " + what + " has no level template to build");
        return false;
    }
    // Every level's controller throws on a stress type it does not know; refusing here names the
    // setting instead of ending the game.
    if (Game::DataManager::Instance()) {
        const TypeStress stress = Brisko::gameConfig().TypeStress();
        if (!IsDefined(stress)) {
            Engine::Log::Error("LevelManager: " + what +
                               " cannot be built: \"stressType\" of the game parameters \"" +
                               Game::DataManager::kAssetPath + "\" is " + ToString(stress) +
                               ", not Base (1) or CenterBalance (2)");
            return false;
        }
    }
    Engine::GameObject& root = GetRuntime().Instantiate(*level, &GetTransform(), false);
    LevelController* controller = root.GetComponent<LevelController>();
    if (!controller) {
        Engine::Log::Error("LevelManager: the template \"" + level->Path() + "\" of " + what +
                           " has no LevelController on its root");
        // The instance already hangs under the manager, so it must be destroyed here;
        // m_currentLevel never pointed to it.
        GetRuntime().Destroy(root);
        if (builtNoLevel) *builtNoLevel = true;
        return false;
    }
    // The controller gets its manager before Spawn returns, so it is in place when the callers run
    // InitCrystal.
    controller->SetLevelManager(this);
    m_currentLevel = Engine::Handle<LevelController>(controller);
    // The last level's close-up eases back out while the new pieces grow in.
    if (CameraManager* cameras = CameraManager::Instance()) cameras->TweenRest();
    return true;
}
