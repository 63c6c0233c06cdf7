#pragma once

#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class CancellationTokenSource;
class Image;
class Text;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

class GameUiManager;
class LevelBonusItemInfo;
class LevelRewardItem;

// "BonusLevelPanel": offers a bonus level after a normal level when the reward track has a bonus
// entry due. Opening it consumes the entry, whatever the player answers. Accepting (behind a
// rewarded advert; free the first time and whenever the game parameters make bonus levels free)
// builds the bonus level and hands it to the in-level panel through GameUiManager::Data; the
// no-thanks text, faded in after a delay, builds the next normal level. Either answer is taken
// once: the first press switches the buttons off.
//
// Clips of `animation`: type Show on opening, index 2 on accepting, type Hide on skipping; the
// icon's own player plays its clip 0 when the panel opens.
class BonusLevelPanel final : public Quillmont::Core::Ui::UiPanelBase, public Engine::Injectable {
public:
    static constexpr int kClipAccept = 2;
    static constexpr float kSkipFadeSeconds = 0.25f;

    void Inject(Engine::ServiceContainer& container) override;
    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_animationsPlaying > 0; }

    // Bound in the layout.
    void Skip();
    void OnClickAd();
    // Both accept buttons: the free one as a plain button, the other after its advert.
    void AdReward();

    // True until the player first accepts a bonus level ("FirstBonus").
    static bool IsFirstBonus();
    static void SetFirstBonus(bool value);

    const LevelBonusItemInfo* CurBonus() const { return m_curBonus; }
    // An answer has been taken.
    bool Chosen() const { return m_chosen; }
    // The free offer: no advert, no no-thanks.
    bool IsFreeOffer() const { return m_free; }
    bool IsSkipTouchable() const;

    // ---- set by the layout ----
    Engine::Handle<Engine::Image> adItemImage;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> adItemAnimation;
    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> animation;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> buttonController;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> firstButtonController;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> skipButtonController;
    Engine::Handle<Engine::Text> skipButton;
    Engine::Handle<Engine::Text> title;

protected:
    void OnDestroyed() override;

private:
    static Engine::Task<void> InitTask(Engine::Handle<BonusLevelPanel> self);
    void BindAdvertButton();
    void SwitchButtonsOff();
    void CancelNoThanks();
    void PlayAnimation(bool byIndex, int index, Quillmont::Core::Ui::AnimType type,
                       std::function<void()> atEnd);
    // Shows "GamePanel" in place of this panel (only hides this one in a build without it).
    void BackToGame();

    GameUiManager* m_uiManager = nullptr;
    LevelRewardItem* m_rewardItem = nullptr;
    // Owned by the data hub, which outlives every panel.
    const LevelBonusItemInfo* m_curBonus = nullptr;
    std::shared_ptr<Engine::CancellationTokenSource> m_tokenSource;
    bool m_chosen = false;
    bool m_free = false;
    // The closing clip has played the panel away: the manager's hide has nothing left to play.
    bool m_playedAway = false;
    int m_animationsPlaying = 0;
    Engine::Subscription m_adClick;
};
