#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/services/Injectable.h"
#include "engine/tasks/Task.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class CancellationTokenSource;
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
class UiTweenerComponent;
}  // namespace Quillmont::Core::Ui

class CoinManager;
class GameUiManager;
class LevelManager;
class OrvCanvasRegistry;

// "SettlePanel": the level-complete screen over the in-level panel. Pays the level's crystals,
// the base reward on no thanks or five times that after a rewarded advert (free, and the only
// choice, on the player's first settle), flies them to the counter and moves on to the next level.
// A choice is made once: the buttons are switched off the moment one is taken.
class SettlePanel final : public Quillmont::Core::Ui::UiPanelBase, public Engine::Injectable {
public:
    static constexpr int kDefaultRewardCoinCounts = 10;
    static constexpr int kFiveFold = 5;
    static constexpr int kSkipCrystalsFlying = 5;
    static constexpr int kSkipCrystalsSpacingMs = 50;
    static constexpr int kFiveFoldCrystalsFlying = 15;
    static constexpr int kFiveFoldCrystalsSpacingMs = 20;
    static constexpr int kFiveFoldPayMs = 1400;
    static constexpr int kSkipPayMs = 1300;
    static constexpr int kClosingMs = 800;
    static constexpr int kClipFiveFold = 2;
    static constexpr float kSkipFadeSeconds = 0.25f;

    void Inject(Engine::ServiceContainer& container) override;
    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_animationsPlaying > 0; }

    // Bound in the layout.
    void Skip();
    void OnClickAd();
    void AdReward();

    // True until the first reward of the player's life is taken ("FirstSettle").
    static bool IsFirstSettle();
    static void SetFirstSettle(bool value);
    // A choice has been taken.
    bool Chosen() const { return m_chosen; }

    Engine::Handle<Quillmont::Core::Ui::UiTweenerComponent> animation;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> buttonController;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> firstButtonController;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> skipButtonController;
    Engine::Handle<Engine::Image> skipButton;
    int rewardCoinCounts = kDefaultRewardCoinCounts;
    Engine::Handle<Engine::GameObject> objCoins;
    Engine::Handle<Engine::RectTransform> nativeRect;

protected:
    void OnDestroyed() override;

private:
    static Engine::Task<void> InitTask(Engine::Handle<SettlePanel> self);
    static Engine::Task<void> Pay(Engine::Handle<SettlePanel> self, bool fiveFold);
    // Places the native advert over `nativeRect` once the panel is up (its safe area is fitted only
    // then), unless a choice came first.
    static Engine::Task<void> ShowNative(Engine::Handle<SettlePanel> self);
    void BindAdvertButton();
    void CancelNoThanks();
    void PlayAnimation(bool byIndex, int index, Quillmont::Core::Ui::AnimType type);
    CoinManager* Coins();

    GameUiManager* m_uiManager = nullptr;
    CoinManager* m_coinManager = nullptr;
    OrvCanvasRegistry* m_overlay = nullptr;
    std::shared_ptr<Engine::CancellationTokenSource> m_tokenSource;
    bool m_chosen = false;
    int m_animationsPlaying = 0;
};
