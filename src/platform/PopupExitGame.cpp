/*
 * Runs the exit confirmation from wiring to dismissal. OnCreated connects the buttons, follows the
 * touch-lock state and leaves the pop-up hidden. Show tries three routes in order: a listener that
 * replaces it, the store's own exit dialog, then this pop-up; only the last sets m_isActive. Hide
 * reads that flag to decide whether there is a pause and a touch lock to undo. Services are looked
 * up anew at each use and may be missing, so callers check the pointer.
 */
#include "platform/PopupExitGame.h"

#include "core/TimerManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/TouchLock.h"
#include "platform/BriskoAdsType.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/SDKManager.h"
#include "ui/ButtonController.h"

namespace {

// The window grows from 0.6 to 1.0 over 0.4 seconds; the OutBack ease carries it a little past
// full size before it settles.
constexpr float kPopSeconds = 0.4f;
constexpr float kPopFromScale = 0.6f;

}  // namespace

OrvCanvasRegistry* PopupExitGame::Registry() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<OrvCanvasRegistry>() : nullptr;
}

SDKManager* PopupExitGame::Sdk() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<SDKManager>() : nullptr;
}

Quillmont::Core::TimerManager* PopupExitGame::Timer() const {
    auto* container = GetRuntime().FindModule<Engine::ServiceContainer>();
    return container ? container->TryResolve<Quillmont::Core::TimerManager>() : nullptr;
}

void PopupExitGame::OnCreated() {
    // The callbacks hold a handle instead of this, so one that fires after the pop-up is gone
    // finds null and does nothing.
    const Engine::Handle<PopupExitGame> self(this);
    if (auto* sure = btnSure.Get()) {
        sure->SetButtonLogic([self] {
            if (PopupExitGame* popup = self.Get()) popup->QuitGame();
        });
    }
    for (auto* button : {btnCancel.Get(), btnClose.Get()}) {
        if (!button) continue;
        button->SetButtonLogic([self] {
            if (PopupExitGame* popup = self.Get()) popup->Hide();
        });
    }
    m_touchLock = TouchLock::OnSuccessTouch.Subscribe([self](bool locked) {
        if (PopupExitGame* popup = self.Get()) popup->m_touchLocked = locked;
    });
    canvasGroup = Engine::Handle<Engine::CanvasGroup>(GetGameObject().GetComponent<Engine::CanvasGroup>());
    if (!canvasGroup)
        canvasGroup =
            Engine::Handle<Engine::CanvasGroup>(&GetGameObject().AddComponent<Engine::CanvasGroup>());
    SetShown(false);
}

// Alpha, interaction and raycasts change together: with alpha alone, an invisible pop-up would
// still catch taps.
void PopupExitGame::SetShown(bool shown) {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
    }
}

void PopupExitGame::Show() {
    if (OnSpecialShowEvent.ListenerCount() > 0) {
        OnSpecialShowEvent.Invoke();
        return;
    }
    SDKManager* sdk = Sdk();
    // A store with an exit dialog of its own shows that one.
    if (sdk && sdk->IsSuppportExit()) {
        sdk->OpenExit();
        return;
    }
    // A repeated Show must stop here, or m_lockedBeforeShow could record the pop-up's own lock and
    // Hide would leave the touches locked.
    if (m_isActive) return;
    m_isActive = true;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetShown(true);
    // The clock is about to stop, so the window springs in on unscaled time.
    if (Engine::RectTransform* rect = window.Get()) {
        rect->GetTransform().SetLocalScale(glm::vec3(kPopFromScale));
        Engine::Tweens::LocalScale(rect->GetTransform(), 1.0f, kPopSeconds)
            .SetEase(Engine::Ease::OutBack, 2.2f)
            .SetUnscaled();
    }
    // A tap on the pop-up must not drag or pop what lies under it.
    m_lockedBeforeShow = m_touchLocked;
    // Has to come after the state is saved, since locking may raise an event that overwrites
    // m_touchLocked.
    TouchLock::LockTouch();
    if (OrvCanvasRegistry* registry = Registry()) {
        registry->HideNative();
        registry->HideMiniVideo();
    }
    if (sdk) sdk->ShowInterstitial(BriskoAdsType::InterstitialGameOut);
    if (Quillmont::Core::TimerManager* timer = Timer()) {
        timer->ChangeTimeScale(0);
    } else {
        Engine::Log::Warning("PopupExitGame: no timer service, so the game goes on behind the exit pop-up");
    }
}

void PopupExitGame::Hide() {
    // Taken before the flag is cleared. A second Hide therefore skips the undo, yet still raises
    // the hide event.
    const bool wasActive = m_isActive;
    m_isActive = false;
    SetShown(false);
    // Only the pause this pop-up made is undone: a stray Hide leaves another's time scale alone.
    if (wasActive) {
        if (Quillmont::Core::TimerManager* timer = Timer()) timer->RecoveryTimeScale();
        if (!m_lockedBeforeShow) TouchLock::UnlockTouch();
    }
    OnSpecialHideEvent.Invoke();
}

// Listeners run while the pop-up is still active and the pause still holds; Hide then restores
// both.
void PopupExitGame::QuitGame() {
    if (OnSpecialExitEvent.ListenerCount() == 0) {
        Engine::Application::Get().Quit();
        return;
    }
    OnSpecialExitEvent.Invoke();
    Hide();
}
