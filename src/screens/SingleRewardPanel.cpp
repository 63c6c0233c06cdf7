/*
 * Runs the pop-up that offers one random skin for watching an advert. Init fills the view, moves
 * the level counter on and wires both buttons; the accept button leads to AdReward and the other
 * to Skip. Both answers share m_done, so the first one wins and the other does nothing, and both
 * end in BackToGame, which builds the level and switches panels. Parts and the panel itself are
 * reached through handles that are resolved at each use, so a callback or routine that outlives
 * them finds null and stops.
 */
#include "screens/SingleRewardPanel.h"

#include <memory>
#include <string>

#include "core/game/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "engine/routines/Wait.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "gameplay/LevelManager.h"
#include "platform/AudioManager.h"
#include "platform/BriskoAdsType.h"
#include "platform/GameAnalytics.h"
#include "platform/RewardButtonController.h"
#include "progression/BaseSkinItem.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinItem.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

using Quillmont::Core::Ui::ButtonController;

void SingleRewardPanel::SetParts(const Parts& parts) {
    // A null part leaves its handle as it was. This has to run before Init, which reads the
    // handles and skips the setup of a part that is missing.
    if (parts.moneyImage) m_moneyImage = *parts.moneyImage;
    if (parts.money) m_money = *parts.money;
    if (parts.adItemImage) m_adItemImage = *parts.adItemImage;
    if (parts.buttonController) m_buttonController = *parts.buttonController;
    if (parts.skipButton) m_skipButton = *parts.skipButton;
}

void SingleRewardPanel::Init() {
    UiPanelBase::Init();
    Game::DataManager* hub = Game::DataManager::Instance();
    ::PlayerData* player = hub ? hub->PlayerData() : nullptr;
    if (Engine::Text* money = m_money.Get(); money && player)
        money->SetText(std::to_string(player->Crystals()));

    // May be null when there is no hub or no item to offer. The panel still opens then, and later
    // uses of m_reward check for it.
    m_reward = hub ? hub->GetRandomItem() : nullptr;
    const bool popIt = dynamic_cast<const PopItSkinItem*>(m_reward) != nullptr;
    if (Engine::Image* icon = m_adItemImage.Get(); icon && m_reward) {
        if (auto texture = Engine::SpriteLibrary::Get().Load(m_reward->IconSkinPath()))
            icon->SetTexture(texture);
        icon->SetPreserveAspect(true);
        Engine::Transform& transform = icon->GetGameObject().GetTransform();
        // With the default fields a pop-it skin is tilted by -28 degrees at scale 1, while any
        // other skin stands upright at scale 1.2.
        transform.SetLocalEulerAngles({0.0f, 0.0f, popIt ? popItRotation : backRotation});
        transform.SetLocalScale(glm::vec3(popIt ? popItScale : backScale));
    }

    if (::LevelRewardData* track = hub ? hub->LevelRewardData() : nullptr) track->AddIndexLevelReward();
    if (player) {
        player->Level();  // the counter from the store, which others may have moved
        // Has to happen before BackToGame, which generates whatever level is current by then.
        player->NextLevel();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundShowSingleReward();

    const Engine::Handle<SingleRewardPanel> self(*this);
    if (ButtonController* accept = m_buttonController.Get()) {
        // One controller fills both reward arguments below and also answers the first availability
        // check; shared ownership lets it outlive Init.
        auto reward = std::make_shared<RewardButtonController>();
        accept->SetButtonType(ButtonController::ButtonType::Ads);
        accept->SetButtonLogic(
            [self] {
                if (SingleRewardPanel* p = self.Get()) p->AdReward();
            },
            reward, BriskoAdsType::RewardSingleReward, reward);
        // Only the no-thanks button is left while no advert is ready; it pops in once one is.
        accept->GetGameObject().SetActive(reward->IsAllow(BriskoAdsType::RewardSingleReward));
        if (!accept->GetGameObject().ActiveSelf()) {
            // The lambda captures nothing and takes the handle as a parameter, because parameters
            // are copied into the coroutine frame while captures would die with the temporary
            // lambda.
            m_adWait =
                Engine::StartRoutine(*this, [](Engine::Handle<SingleRewardPanel> panel) -> Engine::Routine {
                    for (;;) {
                        co_await Engine::Wait::RealSeconds(0.5f);
                        // Resolved again after each wait, since the panel or its button may have
                        // gone in that half second; the routine then ends.
                        SingleRewardPanel* p = panel.Get();
                        ButtonController* button = p ? p->m_buttonController.Get() : nullptr;
                        if (!button) co_return;
                        if (p->m_done || !Brisko::isRewardedAvailable(BriskoAdsType::RewardSingleReward))
                            continue;
                        Engine::Transform& transform = button->GetGameObject().GetTransform();
                        button->GetGameObject().SetActive(true);
                        // Scaled to zero before the tween, so the button grows from nothing to
                        // full size in 0.4 seconds, slightly overshooting on the way.
                        transform.SetLocalScale(glm::vec3(0.0f));
                        Engine::Tweens::LocalScale(transform, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack);
                        co_return;
                    }
                }(self));
        }
        m_adClick = accept->onClick.Subscribe([self] {
            if (SingleRewardPanel* p = self.Get()) p->OnClickAd();
        });
    }
    if (ButtonController* skip = m_skipButton.Get()) {
        skip->SetButtonLogic([self] {
            if (SingleRewardPanel* p = self.Get()) p->Skip();
        });
    }
}

void SingleRewardPanel::Hide(HideCompleted onCompleted) {
    m_inAnimation = true;
    // The flag drops before the caller's callback runs, so that callback already sees the panel as
    // no longer animating. The cast holds because the base is hiding this very object.
    UiPanelBase::Hide([onCompleted = std::move(onCompleted)](UiPanelBase& panel) {
        static_cast<SingleRewardPanel&>(panel).m_inAnimation = false;
        if (onCompleted) onCompleted(panel);
    });
}

void SingleRewardPanel::OnClickAd() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundBuySkin();
}

void SingleRewardPanel::AdReward() {
    if (m_done) return;
    m_done = true;
    // Blocks the other answer while the panel is leaving; m_done covers a press that still gets
    // through.
    if (ButtonController* skip = m_skipButton.Get()) skip->SetInteractable(false);
    if (m_reward) GameAnalytics::AnalyticsSelectSingleReward(true, *m_reward);
    if (m_reward) m_reward->Open();
    BackToGame();
}

void SingleRewardPanel::Skip() {
    if (m_done) return;
    m_done = true;
    if (ButtonController* skip = m_skipButton.Get()) skip->SetInteractable(false);
    if (ButtonController* accept = m_buttonController.Get()) accept->SetInteractable(false);
    if (m_reward) GameAnalytics::AnalyticsSelectSingleReward(false, *m_reward);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    Game::DataManager* hub = Game::DataManager::Instance();
    if (::LevelRewardData* track = hub ? hub->LevelRewardData() : nullptr) track->ReturnSingleLevelReward();
    BackToGame();
}

void SingleRewardPanel::BackToGame() {
    // The level is generated first, so it is requested even when no UI manager is found and the
    // panel cannot be switched.
    Engine::Runtime& rt = GetRuntime();
    if (Engine::GameObject* object = rt.Find("LevelManager")) {
        if (auto* levels = object->GetComponent<LevelManager>()) levels->GenerateCurrentLevel();
    }
    auto* container = rt.FindModule<Engine::ServiceContainer>();
    auto* ui = container ? container->TryResolve<Quillmont::Core::Ui::UiManager>() : nullptr;
    if (!ui) return;
    if (Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)) {
        ui->ShowUiPanel(Game::GameScenes::GamePanel, true);
    } else {
        // Without a registered game panel there is nothing to hand over to, so this one is just
        // hidden.
        ui->HidePanel(Scene());
    }
}
