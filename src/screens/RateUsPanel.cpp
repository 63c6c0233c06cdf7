/*
 * Runs the rating pop-up: Init wires the stars, the rate button and the cross, lights the preset
 * stars and locks touches. A star tap sets the rating, Rate and Close both end in hiding the
 * panel, and the end of the hide unlocks touches. SetParts must run before Init, which reads its
 * handles. m_closing lets the first rate or close through and drops later ones.
 */
#include "screens/RateUsPanel.h"

#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"
#include "engine/routines/Wait.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/TouchLock.h"
#include "platform/AudioManager.h"
#include "screens/UiDataConfig.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

using Quillmont::Core::Ui::ButtonController;

void RateUsPanel::SetParts(const Parts& parts) {
    m_stars.clear();
    for (ButtonController* star : parts.stars) m_stars.emplace_back(*star);
    if (parts.crossImage) m_crossImage = *parts.crossImage;
    if (parts.rateButton) m_rateButton = *parts.rateButton;
    m_activeStar = parts.activeStar;
    m_nonActiveStar = parts.nonActiveStar;
}

bool RateUsPanel::IsCrossTouchable() const {
    const Engine::Image* cross = m_crossImage.Get();
    return cross && cross->RaycastTarget();
}

void RateUsPanel::Init() {
    UiPanelBase::Init();
    Engine::Image* cross = m_crossImage.Get();
    if (cross) {
        cross->SetRaycastTarget(false);
        // The layout colour is kept at full alpha as the fade's target, and the cross starts with
        // the same red, green and blue at alpha 0, so the fade changes only its alpha.
        m_crossColor = cross->Color();
        m_crossColor.a = 1.0f;
        cross->SetColor({m_crossColor.r, m_crossColor.g, m_crossColor.b, 0.0f});
    }
    // Must come before the SetStars call below, which shows the button again unless the starting
    // index is -1.
    if (ButtonController* rate = m_rateButton.Get()) rate->GetGameObject().SetActive(false);
    const Engine::Handle<RateUsPanel> self(*this);
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        if (ButtonController* star = m_stars[i].Get()) {
            // Captures i by value, so each star reports its own position.
            star->SetButtonLogic([self, i] {
                if (RateUsPanel* p = self.Get()) p->SetStars(static_cast<int>(i));
            });
        }
    }
    if (ButtonController* rate = m_rateButton.Get()) {
        rate->SetButtonLogic([self] {
            if (RateUsPanel* p = self.Get()) p->Rate();
        });
    }
    if (cross) {
        if (auto* close = cross->GetGameObject().GetComponent<ButtonController>()) {
            close->SetButtonLogic([self] {
                if (RateUsPanel* p = self.Get()) p->Close();
            });
        }
    }
    Game::DataManager* hub = Game::DataManager::Instance();
    UI::UiDataConfig* tuning = hub ? hub->UiDataConfig() : nullptr;
    // This is an index, not a count: the fallback 2 lights stars 0 to 2 and gives a rating of 3.
    SetStars(tuning ? tuning->RateStarsIndex() : 2);
    TouchLock::LockTouch();
    // The setting is in milliseconds, so the fallback 2000 becomes 2 s.
    const float delay = static_cast<float>(tuning ? tuning->DelayToShowCrossOnRateUs() : 2000) / 1000.0f;
    // Owned by the panel: a pop-up unloaded before the delay ends fades nothing in.
    m_crossDelay =
        Engine::StartRoutine(*this, [](Engine::Handle<RateUsPanel> panel, float seconds) -> Engine::Routine {
            co_await Engine::Wait::RealSeconds(seconds);
            RateUsPanel* p = panel.Get();
            Engine::Image* image = p ? p->m_crossImage.Get() : nullptr;
            if (!image) co_return;
            Engine::Tweens::Color(*image, p->m_crossColor, p->crossColorAnimationDuration);
            // Set right after the fade starts, so the cross takes touches while it is still fading
            // in.
            image->SetRaycastTarget(true);
        }(self, delay));
}

void RateUsPanel::Hide(HideCompleted onCompleted) {
    // Raised before the base hide, whose completion clears it, so the flag ends up false even if
    // completion comes at once.
    m_inAnimation = true;
    UiPanelBase::Hide([onCompleted = std::move(onCompleted)](UiPanelBase& panel) {
        static_cast<RateUsPanel&>(panel).m_inAnimation = false;
        TouchLock::UnlockTouch();
        // The callback may be empty, as when Close hides the panel directly. It runs last, with
        // touches already unlocked.
        if (onCompleted) onCompleted(panel);
    });
}

// The index is zero-based and -1 stands for no star: 3 lights four stars and makes userRate 4,
// while -1 leaves them unlit with userRate 0.
void RateUsPanel::SetStars(int index) {
    userRate = index + 1;
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        ButtonController* star = m_stars[i].Get();
        if (!star) continue;
        if (auto* image = star->GetGameObject().GetComponent<Engine::Image>())
            image->SetColor(static_cast<int>(i) <= index ? m_activeStar : m_nonActiveStar);
    }
    // The rate button pops in once, on the first real choice; later calls only recolour the stars
    // and change the rating.
    if (index == -1 || isRateButtonAvailable) return;
    isRateButtonAvailable = true;
    if (ButtonController* rate = m_rateButton.Get()) {
        Engine::Transform& transform = rate->GetGameObject().GetTransform();
        rate->GetGameObject().SetActive(true);
        transform.SetLocalScale(glm::vec3(0.0f));
        Engine::Tweens::LocalScale(transform, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack);
    }
}

void RateUsPanel::Rate() {
    // Checked here as well as in Close, whose own check would come after the store page had
    // already opened again.
    if (m_closing) return;
    if (userRate > 3) {
        Brisko::showCustomRateAppPopup();
        GetRuntime().Module<Engine::Application>().OpenURL(kStorePage);
    }
    Close();
}

void RateUsPanel::Close() {
    if (m_closing) return;
    m_closing = true;
    if (ButtonController* rate = m_rateButton.Get()) rate->SetInteractable(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    auto* ui = container ? container->TryResolve<Quillmont::Core::Ui::UiManager>() : nullptr;
    if (ui) {
        ui->HidePanel(Game::GameScenes::RateUsPanel);
    } else {
        // With no manager to ask, the panel hides itself, and touches are still unlocked at the
        // end.
        Hide({});
    }
}
