/*
 * Runs the bonus offer from opening to answer: Init starts a task that picks the bonus, advances
 * the reward track and shows either the free button or the advert button with a delayed no-thanks
 * text. AdReward and Skip end it alike: they block further answers, play a clip, and when that
 * clip ends build the next level and go back to the game. m_chosen guards the single answer, and
 * m_playedAway tells Hide that the closing clip is done. The task and the callbacks hold handles
 * because they can outlive the panel.
 */
#include "screens/BonusLevelPanel.h"

#include <utility>

#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/OperationCanceled.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "gameplay/LevelManager.h"
#include "platform/AudioManager.h"
#include "platform/GameAnalytics.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/LevelRewardData.h"
#include "progression/LevelRewardItem.h"
#include "screens/BonusPanelData.h"
#include "screens/GameUiManager.h"
#include "screens/RewardedAdverts.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/StringUtils.h"
#include "ui/UiTweenerComponent.h"

using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;

namespace {

// The no-thanks text once shown: the window's soft plum at half strength (white would not show on
// the pastel window).
constexpr glm::vec4 kSkipHidden{0.6f, 0.55f, 0.68f, 0.0f};
// Shares its red, green and blue with kSkipHidden, so the fade changes only alpha, from 0 to 0.5.
constexpr glm::vec4 kSkipShown{0.6f, 0.55f, 0.68f, 0.5f};

int NoThanksDelay() {
    const Game::DataManager* hub = Game::DataManager::Instance();
    const UI::UiDataConfig* config = hub ? hub->UiDataConfig() : nullptr;
    // Without a hub or its config the wait is 1000, in the units Tasks::Delay takes.
    return config ? config->NoThanksButtonShowDelay() : 1000;
}

LevelRewardData* Track() {
    Game::DataManager* hub = Game::DataManager::Instance();
    return hub ? hub->LevelRewardData() : nullptr;
}

}  // namespace

bool BonusLevelPanel::IsFirstBonus() {
    return StoredFlags::ReadInverted(StoredKeys::kFirstBonus);
}

void BonusLevelPanel::SetFirstBonus(bool value) {
    StoredFlags::WriteInverted(StoredKeys::kFirstBonus, value);
}

void BonusLevelPanel::Inject(Engine::ServiceContainer& container) {
    m_uiManager = container.TryResolve<GameUiManager>();
}

// Needs visible text as well as enabled input: at the very start of the fade alpha is still 0, so
// this stays false although the button already takes input.
bool BonusLevelPanel::IsSkipTouchable() const {
    const ButtonController* skip = skipButtonController.Get();
    const Engine::Text* text = skipButton.Get();
    return skip && text && skip->IsInteractable() && text->RaycastTarget() && text->Color().a > 0.0f;
}

void BonusLevelPanel::Init() {
    UiPanelBase::Init();
    // The task is static and gets a handle, so after its wait it can tell whether the panel still
    // exists.
    InitTask(Engine::Handle<BonusLevelPanel>(this)).Forget();
}

void BonusLevelPanel::PlayAnimation(bool byIndex, int index, AnimType type, std::function<void()> atEnd) {
    auto* player = animation.Get();
    // With no player atEnd runs inside this call, so the answer still leads to the next level.
    if (!player) {
        if (atEnd) atEnd();
        return;
    }
    Engine::Handle<BonusLevelPanel> self(this);
    auto state = [self, atEnd = std::move(atEnd)](int change) {
        BonusLevelPanel* p = self.Get();
        // A destroyed panel drops the callback, and atEnd with it.
        if (!p) return;
        // IsInAnimation reads this sum: a start adds to it, and the end takes the same amount off
        // before atEnd runs.
        p->m_animationsPlaying += change;
        if (change < 0 && atEnd) atEnd();
    };
    if (byIndex) {
        player->PlayByIndex(index, state);
    } else {
        player->PlayByType(type, state);
    }
}

Engine::Task<void> BonusLevelPanel::InitTask(Engine::Handle<BonusLevelPanel> self) {
    if (Engine::Text* skip = self->skipButton.Get()) {
        skip->SetColor(kSkipHidden);
        skip->SetRaycastTarget(false);
    }
    if (auto* skip = self->skipButtonController.Get()) skip->SetInteractable(false);

    LevelRewardData* track = Track();
    self->m_rewardItem = track ? track->GetLevelRewardItem() : nullptr;
    // The due entry's own bonus wins, even if it is null; a random one is drawn only when the
    // track has no entry, and without a track there is no bonus.
    self->m_curBonus = self->m_rewardItem ? self->m_rewardItem->BonusReward()
                       : track            ? track->GetRandomBonusItem()
                                          : nullptr;
    if (const LevelBonusItemInfo* bonus = self->m_curBonus) {
        if (Engine::Image* icon = self->adItemImage.Get(); icon && !bonus->IconBonusPath().empty()) {
            // When the texture does not load, the icon keeps what the layout gave it.
            if (auto texture = Engine::SpriteLibrary::Get().Load(bonus->IconBonusPath())) {
                icon->SetTexture(texture);
                icon->SetPreserveAspect(true);
            }
        }
        if (Engine::Text* text = self->title.Get())
            text->SetText(Quillmont::Core::Ui::StringUtils::ToU8(bonus->TitlePanelName()));
    }
    if (auto* iconPlayer = self->adItemAnimation.Get()) iconPlayer->PlayByIndex(0, {});
    // The offer takes the entry whatever the answer.
    if (track) track->AddIndexLevelReward();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundShowSimpleDimple();
    // The panel's own show comes with the manager's Show.

    self->m_free = IsFirstBonus() || Brisko::gameConfig().IsFreeBonusLevel();
    if (self->m_free) {
        if (auto* first = self->firstButtonController.Get()) {
            first->GetGameObject().SetActive(true);
            first->SetButtonLogic([self] {
                if (BonusLevelPanel* p = self.Get()) p->AdReward();
            });
        }
        if (auto* ad = self->buttonController.Get()) ad->GetGameObject().SetActive(false);
        // The free offer ends here, so the no-thanks text stays hidden and untouchable and no
        // token source is made.
        co_return;
    }
    if (auto* first = self->firstButtonController.Get()) first->GetGameObject().SetActive(false);
    self->BindAdvertButton();
    self->m_tokenSource = std::make_shared<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = self->m_tokenSource->Token();
    try {
        // The panel can be destroyed during this wait; OnDestroyed cancels the token, and the
        // handler returns without touching self.
        co_await Engine::Tasks::Delay(NoThanksDelay(), token);
    } catch (const Engine::OperationCanceled&) {
        co_return;
    }
    // The text may still fade in while a closing clip plays; it takes no touch after an answer.
    if (!self) co_return;
    // An answer does not cancel the wait, so an advert accepted before the delay ends still gets
    // here with m_chosen set, and the button must stay off.
    if (auto* skip = self->skipButtonController.Get()) skip->SetInteractable(!self->m_chosen);
    if (Engine::Text* text = self->skipButton.Get()) {
        text->SetRaycastTarget(true);
        Engine::Tweens::Color(*text, kSkipShown, kSkipFadeSeconds);
    }
}

void BonusLevelPanel::BindAdvertButton() {
    auto* ad = buttonController.Get();
    if (!ad) return;
    // Availability is checked once, at opening; with no advert ready the button is hidden and the
    // no-thanks text is the way on.
    ad->GetGameObject().SetActive(
        RewardedAdverts::IsRewardedAvailable(RewardedAdverts::kRewardSimpleDimpleLevel));
    Engine::Handle<BonusLevelPanel> self(this);
    RewardedAdverts::BindButton(
        *ad,
        [self] {
            if (BonusLevelPanel* p = self.Get()) p->AdReward();
        },
        RewardedAdverts::kRewardSimpleDimpleLevel);
    m_adClick = ad->onClick.Subscribe([self] {
        if (BonusLevelPanel* p = self.Get()) p->OnClickAd();
    });
}

void BonusLevelPanel::SwitchButtonsOff() {
    // Set along with the buttons because a callback already under way, such as an advert's reward,
    // can still arrive after they are off.
    m_chosen = true;
    if (auto* ad = buttonController.Get()) ad->SetInteractable(false);
    if (auto* first = firstButtonController.Get()) first->SetInteractable(false);
    if (auto* skip = skipButtonController.Get()) skip->SetInteractable(false);
}

// Only plays the sound of the press; the reward comes separately through AdReward.
void BonusLevelPanel::OnClickAd() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundBuySkin();
}

void BonusLevelPanel::AdReward() {
    if (m_chosen) return;
    SwitchButtonsOff();
    GameAnalytics::AnalyticsSelectSimpleDimpleLevel(true);
    Engine::Handle<BonusLevelPanel> self(this);
    PlayAnimation(true, kClipAccept, AnimType::None, [self] {
        BonusLevelPanel* p = self.Get();
        if (!p) return;
        // Set before BackToGame, so that a Hide it brings about skips the base hide.
        p->m_playedAway = true;
        if (LevelManager* levels = p->GetRuntime().FindObjectOfType<LevelManager>(); levels && p->m_curBonus)
            levels->GenerateNextBonusLevel(*p->m_curBonus);
        // The data must be in place before BackToGame shows the in-level panel that uses it.
        if (p->m_uiManager) p->m_uiManager->SetData(BonusPanelData{true, p->m_curBonus});
        p->BackToGame();
    });
    // Only accepting clears the flag, so a later offer is free only if the game config says so.
    if (IsFirstBonus()) SetFirstBonus(false);
}

void BonusLevelPanel::Skip() {
    if (m_chosen) return;
    SwitchButtonsOff();
    GameAnalytics::AnalyticsSelectSimpleDimpleLevel(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    Engine::Handle<BonusLevelPanel> self(this);
    // The clip is chosen by type here, so the index 0 is ignored.
    PlayAnimation(false, 0, AnimType::Hide, [self] {
        BonusLevelPanel* p = self.Get();
        if (!p) return;
        p->m_playedAway = true;
        if (LevelManager* levels = p->GetRuntime().FindObjectOfType<LevelManager>())
            levels->GenerateNextLevel();
        p->BackToGame();
    });
}

void BonusLevelPanel::BackToGame() {
    // Without a manager, as when Inject found none, the panel stays where it is.
    if (!m_uiManager) return;
    if (Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)) {
        m_uiManager->ShowUiPanel(Game::GameScenes::GamePanel, true);
    } else {
        m_uiManager->HidePanel(Scene());
    }
}

void BonusLevelPanel::Hide(HideCompleted onCompleted) {
    if (!m_playedAway) {
        UiPanelBase::Hide(std::move(onCompleted));
        return;
    }
    // The closing clip has already run, so the content is switched off and completion is reported
    // at once, within this call.
    if (Engine::GameObject* dummy = Dummy()) dummy->SetActive(false);
    if (onCompleted) onCompleted(*this);
}

void BonusLevelPanel::CancelNoThanks() {
    if (m_tokenSource) {
        m_tokenSource->Cancel();
        // Dropping the source makes a second call do nothing.
        m_tokenSource.reset();
    }
}

void BonusLevelPanel::OnDestroyed() {
    // Ends a pending no-thanks wait, so the task does not resume on a destroyed panel.
    CancelNoThanks();
}
