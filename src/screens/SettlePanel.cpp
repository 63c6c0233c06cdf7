/*
 * Runs the level-complete panel from opening to the next level. Init starts InitTask, which offers
 * either the free reward or the advert button with a delayed no-thanks; AdReward or Skip then
 * takes the choice and hands over to Pay, which spawns the crystals, closes the card and asks for
 * the next level. The flag m_chosen joins these paths: the first choice sets it, and later
 * presses, the delayed no-thanks, the native advert and Hide all check it. The tasks hold a handle
 * to the panel and test it after each wait, because the panel may be destroyed meanwhile.
 */
#include "screens/SettlePanel.h"

#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/OperationCanceled.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gameplay/LevelManager.h"
#include "platform/AudioManager.h"
#include "platform/OrvCanvasRegistry.h"
#include "screens/GameUiManager.h"
#include "screens/RewardedAdverts.h"
#include "screens/UiDataConfig.h"
#include "ui/ButtonController.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Ui::AnimType;

namespace {

constexpr const char* kOppo = "oppo";
constexpr glm::vec4 kSkipShown{1.0f, 1.0f, 1.0f, 0.5f};

// Milliseconds before no-thanks can be pressed; 1000 when the data manager or its config is
// absent.
int NoThanksDelay() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    return config ? config->NoThanksButtonShowDelay() : 1000;
}

}  // namespace

// The stored value is the inverse of the answer, so reading and writing must both go through the
// inverted pair.
bool SettlePanel::IsFirstSettle() {
    return StoredFlags::ReadInverted(StoredKeys::kFirstSettle);
}

void SettlePanel::SetFirstSettle(bool value) {
    StoredFlags::WriteInverted(StoredKeys::kFirstSettle, value);
}

// Services may be missing here, so the pointers can stay null and are checked where they are used.
void SettlePanel::Inject(Engine::ServiceContainer& container) {
    m_uiManager = container.TryResolve<GameUiManager>();
    m_coinManager = container.TryResolve<CoinManager>();
    m_overlay = container.TryResolve<OrvCanvasRegistry>();
}

// Looks again when Inject found no coin manager, so one registered later is still picked up. It
// can still return null.
CoinManager* SettlePanel::Coins() {
    if (!m_coinManager)
        m_coinManager = GetRuntime().Module<Engine::ServiceContainer>().TryResolve<CoinManager>();
    return m_coinManager;
}

void SettlePanel::Init() {
    UiPanelBase::Init();
    InitTask(Engine::Handle<SettlePanel>(this)).Forget();
}

// `byIndex` decides which of the other two arguments counts; the remaining one is ignored. The
// player reports through `count`, whose values are summed in m_animationsPlaying, and
// IsInAnimation answers true while that sum is above 0.
void SettlePanel::PlayAnimation(bool byIndex, int index, AnimType type) {
    auto* player = animation.Get();
    if (!player) return;
    Engine::Handle<SettlePanel> self(this);
    auto count = [self](int state) {
        if (SettlePanel* p = self.Get()) p->m_animationsPlaying += state;
    };
    if (byIndex) {
        player->PlayByIndex(index, count);
    } else {
        player->PlayByType(type, count);
    }
}

Engine::Task<void> SettlePanel::InitTask(Engine::Handle<SettlePanel> self) {
    // No-thanks starts invisible and deaf to touches; both must be undone together, which happens
    // after the delay below.
    if (Engine::Image* skip = self->skipButton.Get()) {
        skip->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        skip->SetRaycastTarget(false);
        // The button's label fades with its graphic.
        if (auto* group = skip->GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(0.0f);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundPopItWin();
    // The panel's own show comes with the manager's Show; the interstitial opens over it on oppo.
    if (RewardedAdverts::Channel() == kOppo)
        RewardedAdverts::ShowInterstitial(RewardedAdverts::kInterstitialSettle);
    // Started on its own and not awaited, so the wait for the panel does not hold up the buttons.
    if (self->m_overlay) ShowNative(self).Forget();

    // On the first settle the free button is the one way on: the advert button is hidden and
    // no-thanks stays off. The task ends here before a token source exists, which CancelNoThanks
    // allows for.
    if (IsFirstSettle()) {
        if (auto* first = self->firstButtonController.Get()) {
            first->GetGameObject().SetActive(true);
            first->SetButtonLogic([self] {
                if (SettlePanel* p = self.Get()) p->AdReward();
            });
        }
        if (auto* ad = self->buttonController.Get()) ad->GetGameObject().SetActive(false);
        if (auto* skip = self->skipButtonController.Get()) skip->SetInteractable(false);
        co_return;
    }
    if (auto* first = self->firstButtonController.Get()) first->GetGameObject().SetActive(false);
    self->BindAdvertButton();
    if (auto* skip = self->skipButtonController.Get()) skip->SetInteractable(false);
    // Cancelling this source, on a choice or on destruction, makes the delay throw
    // OperationCanceled. The handler then returns without touching the panel, which may be going
    // away.
    self->m_tokenSource = std::make_shared<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = self->m_tokenSource->Token();
    try {
        co_await Engine::Tasks::Delay(NoThanksDelay(), token);
    } catch (const Engine::OperationCanceled&) {
        co_return;
    }
    // The delay can also run out normally after the panel has gone or a choice was made; switching
    // no-thanks on then would offer a second choice.
    if (!self || self->m_chosen) co_return;
    if (auto* skip = self->skipButtonController.Get()) skip->SetInteractable(true);
    if (Engine::Image* image = self->skipButton.Get()) {
        image->SetRaycastTarget(true);
        Engine::Handle<Engine::Image> imageHandle(*image);
        // The graphic fades to half alpha while the group below goes to full, both over 0.25 s.
        // Getters and setters work through handles, so a tween that outlives the image touches
        // nothing.
        Engine::Tweens::Color([imageHandle] { return imageHandle ? imageHandle->Color() : glm::vec4(0.0f); },
                              [imageHandle](glm::vec4 c) {
                                  if (Engine::Image* i = imageHandle.Get()) i->SetColor(c);
                              },
                              kSkipShown, kSkipFadeSeconds)
            .SetTarget(Engine::Handle<Engine::Object>(image));
        if (auto* group = image->GetGameObject().GetComponent<Engine::CanvasGroup>()) {
            Engine::Handle<Engine::CanvasGroup> groupHandle(*group);
            Engine::Tweens::Fade([groupHandle] { return groupHandle ? groupHandle->Alpha() : 1.0f; },
                                 [groupHandle](float a) {
                                     if (Engine::CanvasGroup* g = groupHandle.Get()) g->SetAlpha(a);
                                 },
                                 1.0f, kSkipFadeSeconds)
                .SetTarget(Engine::Handle<Engine::Object>(group));
        }
    }
}

// The wait also ends when the panel is gone or has no dummy, so it cannot hang on something that
// will not appear. The conditions are then tested again, since a choice may have come first and
// Pay would already be taking the advert down.
Engine::Task<void> SettlePanel::ShowNative(Engine::Handle<SettlePanel> self) {
    Engine::TaskWait shown = Engine::Tasks::WaitUntil([self] {
        const Engine::GameObject* dummy = self ? self->Dummy() : nullptr;
        return !self || !dummy || dummy->ActiveInHierarchy();
    });
    co_await std::move(shown);
    if (!self || self->m_chosen || !self->m_overlay) co_return;
    self->m_overlay->SetTargetNativeRect(self->nativeRect.Get());
    self->m_overlay->ShowNative();
}

void SettlePanel::BindAdvertButton() {
    auto* ad = buttonController.Get();
    if (!ad) return;
    // Availability is read once, as the panel opens. With no advert ready the button is hidden and
    // no-thanks remains the way on.
    const bool allowed = RewardedAdverts::IsRewardedAvailable(RewardedAdverts::kRewardSettleDouble);
    ad->GetGameObject().SetActive(allowed);
    Engine::Handle<SettlePanel> self(this);
    RewardedAdverts::BindButton(
        *ad,
        [self] {
            if (SettlePanel* p = self.Get()) p->AdReward();
        },
        RewardedAdverts::kRewardSettleDouble);
}

// Stops a pending delay and hides no-thanks, whichever state it was in. With no delay running, as
// on the first settle, just the hiding is done.
void SettlePanel::CancelNoThanks() {
    if (m_tokenSource) {
        m_tokenSource->Cancel();
        m_tokenSource.reset();
    }
    if (auto* skip = skipButtonController.Get()) skip->GetGameObject().SetActive(false);
}

void SettlePanel::OnClickAd() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundBuySkin();
}

// Reached from the free button and from a watched advert. m_chosen is set before anything else so
// that a repeated call cannot pay twice, and the first-settle flag is cleared before Pay starts,
// so leaving during the payout does not bring the free offer back.
void SettlePanel::AdReward() {
    if (m_chosen) return;
    m_chosen = true;
    if (IsFirstSettle()) SetFirstSettle(false);
    if (auto* first = firstButtonController.Get()) first->SetInteractable(false);
    if (auto* ad = buttonController.Get()) ad->SetInteractable(false);
    CancelNoThanks();
    Pay(Engine::Handle<SettlePanel>(this), true).Forget();
}

void SettlePanel::Skip() {
    if (m_chosen) return;
    m_chosen = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    // On oppo the interstitial was already shown when the panel opened, so this covers the other
    // channels and a settle gets no second one.
    if (RewardedAdverts::Channel() != kOppo)
        RewardedAdverts::ShowInterstitial(RewardedAdverts::kInterstitialSettle);
    if (auto* ad = buttonController.Get()) ad->SetInteractable(false);
    if (auto* first = firstButtonController.Get()) first->SetInteractable(false);
    CancelNoThanks();
    Pay(Engine::Handle<SettlePanel>(this), false).Forget();
}

Engine::Task<void> SettlePanel::Pay(Engine::Handle<SettlePanel> self, bool fiveFold) {
    // With the default reward of 10, the five-fold way passes 10 * 5 = 50 with 15 crystals flying
    // 20 ms apart, and the plain way passes 10 with 5 flying 50 ms apart. The number flying is
    // separate from the amount. Without a coin manager or a source object no crystals are spawned,
    // but the panel still closes and moves on.
    if (CoinManager* coins = self->Coins()) {
        coins->Reset();
        if (Engine::GameObject* from = self->objCoins.Get()) {
            if (fiveFold) {
                coins->SpawnCrystal2(*from, self->rewardCoinCounts * kFiveFold, kFiveFoldCrystalsFlying,
                                     kFiveFoldCrystalsSpacingMs);
            } else {
                coins->SpawnCrystal2(*from, self->rewardCoinCounts, kSkipCrystalsFlying,
                                     kSkipCrystalsSpacingMs);
            }
        }
    }
    co_await Engine::Tasks::Delay(fiveFold ? kFiveFoldPayMs : kSkipPayMs);
    if (!self) co_return;
    // The native advert goes with the card rather than staying alone over the table.
    if (self->m_overlay) self->m_overlay->HideNative();
    // The five-fold clip is registered under AnimType::None, so it is picked by index; the plain
    // way uses the Hide type.
    if (fiveFold) {
        self->PlayAnimation(true, kClipFiveFold, AnimType::None);
    } else {
        self->PlayAnimation(false, 0, AnimType::Hide);
    }
    // 800 ms covers either closing clip, which the layout sets at 0.45 s and 0.4 s. A longer clip
    // needs a longer wait, or the next level starts while the card is still visible.
    co_await Engine::Tasks::Delay(kClosingMs);
    if (!self) co_return;
    if (LevelManager* levels = self->GetRuntime().FindObjectOfType<LevelManager>()) levels->NextLevel();
}

// Once a choice is made the base Hide is skipped, so the content is switched off and the callback
// called right here; without that call the caller would not learn that the panel has closed.
// `onCompleted` may be empty.
void SettlePanel::Hide(HideCompleted onCompleted) {
    if (m_overlay) m_overlay->HideNative();
    if (!m_chosen) {
        UiPanelBase::Hide(std::move(onCompleted));
        return;
    }
    // A choice has played the panel away already.
    if (Engine::GameObject* dummy = Dummy()) dummy->SetActive(false);
    if (onCompleted) onCompleted(*this);
}

void SettlePanel::OnDestroyed() {
    // Ends a no-thanks delay still running; the other tasks stop at their own handle checks.
    if (m_tokenSource) {
        m_tokenSource->Cancel();
        m_tokenSource.reset();
    }
}
