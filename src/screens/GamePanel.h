#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/events/WorldEvent.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"
#include "screens/BonusPanelData.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

class BonusLevelProgress;
class CoinManager;
class GameUiManager;
class LevelManager;
class LevelRewardItem;
class OrvCanvasRegistry;
class PopItSkinItem;
class TableSkinItem;

// "GamePanel": the HUD over the table while a level is played (level label, crystal counter,
// customize and settings buttons, the tap-to-start tip, combo banners, bubbles left) and the
// routing at the end of each level: a reward screen, the next-reward teaser or the next level.
//
// The layout (GamePanelLayout) sets the references below. Clips of `animation` by index: 2 hides
// the start-screen elements, 3 is the next-reward teaser, 4 shows them after the customize
// screen, 6 starts a bonus level, 7 ends one, 8 hands a colour set over; type Show shows them.
class GamePanel final : public Quillmont::Core::Ui::UiPanelBase, public Engine::Injectable {
public:
    static constexpr int kClipNone = 1;  // empty
    static constexpr int kClipHideStart = 2;
    static constexpr int kClipTeaser = 3;
    static constexpr int kClipShowAfterCustomize = 4;
    static constexpr int kClipBonusStart = 6;
    static constexpr int kClipBonusEnd = 7;
    static constexpr int kClipColors = 8;
    static constexpr float kComboShowSeconds = 2.0f;
    static constexpr float kComboAwaySeconds = 0.25f;
    static constexpr int kSingleRewardStartDelayMs = 400;
    static constexpr int kFlightPollMs = 100;
    static constexpr int kBonusHandOverMs = 500;

    // The panel's canvas, for the drag to ignore touches on the UI.
    static inline Engine::WorldEvent<Engine::Canvas&> OnInitGraphicRaycatser;
    static inline Engine::WorldEvent<> OnHidePanel;
    static inline Engine::WorldEvent<const BonusPanelData&> OnStartBonusLevel;
    static inline Engine::WorldEvent<> OnEndBonusLevel;

    void Inject(Engine::ServiceContainer& container) override;
    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_animationsPlaying > 0; }

    // Bound to buttons in the layout.
    void SettingsButtonClick();
    void HideSettingPanel();
    void CustomizeButtonClick();
    void UserClickNextLevel();
    void Privacy();
    void UserAgreement();

    // Where a panel stands, for tests and the autoplayer.
    bool IsStartGame() const { return m_isStartGame; }
    bool ObjectsHide() const { return m_objectsHide; }
    bool IsCoinPanelOpened() const { return m_isCoinPanelOpened; }
    // The combo banner showing (0, 1 or 2), or -1.
    int ComboShown() const;
    // The bubbles-left counter as shown; empty while hidden.
    std::string LeftPopText() const;

    // ---- references set by the layout ----
    Engine::Handle<Engine::Text> currentLevel;
    Engine::Handle<Engine::Text> diamonds;
    Engine::Handle<Engine::RectTransform> money;
    Engine::Handle<Engine::Canvas> raycaster;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> customizeButton;
    Engine::Handle<Engine::GameObject> newCollectionIcon;
    Engine::Handle<BonusLevelProgress> bonusLevelProgress;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> useNextBonusLevelButton;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> coinPanel;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> coinAnimation;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> animation;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> levelTextAnimation;
    Engine::Handle<Engine::RectTransform> miniRect;
    Engine::Handle<Engine::GameObject> settingPanel;
    Engine::Handle<Engine::GameObject> tip;
    Engine::Handle<Engine::GameObject> comboCoin;
    Engine::Handle<Engine::GameObject> leftPop;
    Engine::Handle<Engine::GameObject> popTips;
    Engine::Handle<Engine::Text> leftPopCount;

    // The trial skins seen when the customize button was last pressed (none before).
    static std::shared_ptr<std::vector<const TableSkinItem*>>& LastSkins();
    static std::shared_ptr<std::vector<const PopItSkinItem*>>& LastBackSkins();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static Engine::Task<void> InitTask(Engine::Handle<GamePanel> self);
    static Engine::Task<void> OnEndLevelTask(Engine::Handle<GamePanel> self);
    static Engine::Task<void> HandOver(Engine::Handle<GamePanel> self, std::string panel, bool hideCoins);
    static Engine::Task<void> GenerateNextLevelTask(Engine::Handle<GamePanel> self);
    static Engine::Task<void> EndBonusLevelTask(Engine::Handle<GamePanel> self);
    // Places the small video advert over `miniRect` once the panel is up: the slot's safe area is
    // fitted only when the panel shows.
    static Engine::Task<void> ShowStartMiniVideo(Engine::Handle<GamePanel> self);

    // ---- the level's HUD ----
    void ShowObjectsState(bool state);
    void SetCoinPanelState(bool state);
    void OnStartFly();
    void OnCoinEndFly();
    void ShowCombo(int index);
    void ExitCombo();
    void HideCombos();
    // The showing banner shrinks away, then is switched off.
    void PlayCombosAway();
    void MergeComplete(bool isEnd);
    void ShowPopCount();
    void ShowBonusPopCount();
    // `popping`: called for a bubble being popped, which no longer counts.
    void WriteLeftPopCount(bool popping);
    void StartBonusLevel();
    void OnFullProgressBar();
    void ShowMiniVideo();
    // Moves the start screen's tip off the loose pieces (TipPlacement), each frame it shows.
    void PlaceTip();
    bool IsNewItemsAvailable() const;
    bool ProcessStartAnimation(LevelRewardItem* rewardItem) const;
    bool IsNormalLevel(LevelRewardItem* rewardItem) const;
    bool RaycastToUI() const;
    void SetLevelLabel();
    void PlayClip(int index, std::function<void()> atEnd = {});
    void PlayShow(std::function<void()> atEnd);
    void SubscribeLevel();
    void UnsubscribeLevel();

    // ---- the end of a level ----
    void OnBeforeEndLevel();
    void OnEndLevel();
    bool ProcessSingleRewardPanel();
    bool ProcessShopPanel(LevelRewardItem* rewardItem);
    bool ProcessBonusPanel();
    bool ProcessColors(LevelRewardItem* rewardItem);
    // False, with one warning a run per panel, when the reward screen is not in this build.
    bool HasRewardScreen(const char* panelName);
    bool ProcessNextLevelAnimation();
    bool NextLevelRewardAvailable();
    void ContinueAfterClip();
    void GenerateNextLevel();
    bool IsLevelToShowRateUs() const;
    void ShowRateUsPanel();
    bool IsBonusMode() const;
    bool HoldsBonusData() const;

    // Crystals still in the air, or the level still flying away.
    bool FlightsLeft();
    LevelManager* Levels();
    CoinManager* Coins();
    // The publisher overlay that places the banner and the small video advert; none without the
    // platform services.
    OrvCanvasRegistry* Overlay();

    GameUiManager* m_uiManager = nullptr;
    CoinManager* m_coinManager = nullptr;
    OrvCanvasRegistry* m_overlay = nullptr;
    Engine::Handle<LevelManager> m_levelManager;
    std::array<Engine::Handle<Engine::GameObject>, 3> m_objCombos;
    std::array<bool, 3> m_hasGetComboReward{};
    bool m_objectsHide = true;
    bool m_isCoinPanelOpened = false;
    bool m_isStartGame = false;
    float m_curShowComboTime = 0.0f;
    std::optional<glm::vec2> m_tipHome;  // where the layout put the tip
    int m_animationsPlaying = 0;

    Engine::Subscription m_onEndLevel;
    Engine::Subscription m_onBeforeEndLevel;
    Engine::Subscription m_onCoinEndFly;
    Engine::Subscription m_onFullProgressBar;
    Engine::Subscription m_onStartFly;
    Engine::Subscription m_onCombo;
    Engine::Subscription m_onExitCombo;
    Engine::Subscription m_onCompleteMerge;
    Engine::Subscription m_onPopItem;
    Engine::Subscription m_onUpdatePopIt;
    Engine::Subscription m_onBonusMerge;
    Engine::Subscription m_onRateUsClose;
    Engine::Subscription m_onExitHide;
};
