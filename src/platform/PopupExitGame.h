#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Quillmont::Core {
class TimerManager;
}
namespace Quillmont::Core::Ui {
class ButtonController;
}

class OrvCanvasRegistry;
class SDKManager;

// The exit confirmation the back key opens: pauses the game clock and locks the table's touches
// while it shows, and quits, or hands over to whoever took over the exit, when confirmed. Hiding
// unlocks the touches only if they were not locked before it showed. A screen that takes over showing,
// hiding or exiting subscribes and keeps the subscription: it ends with the screen, so the pop-up
// never calls into a panel that is gone (a panel also resets it when it hides).
class PopupExitGame : public Engine::Component {
public:
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnSure;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnCancel;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> btnClose;
    // The window that springs in, on unscaled time since the clock is paused.
    Engine::Handle<Engine::RectTransform> window;

    // With a listener, Show runs it instead of showing.
    Engine::Event<> OnSpecialShowEvent;
    // After every Hide.
    Engine::Event<> OnSpecialHideEvent;
    // With a listener, confirming runs it and hides instead of quitting.
    Engine::Event<> OnSpecialExitEvent;

    bool IsActive() const { return m_isActive; }

    void Show();
    void Hide();
    void QuitGame();
    void ClearEvent() { OnSpecialExitEvent.Clear(); }

protected:
    void OnCreated() override;

private:
    void SetShown(bool shown);

    OrvCanvasRegistry* Registry() const;
    Quillmont::Core::TimerManager* Timer() const;
    SDKManager* Sdk() const;

    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    bool m_isActive = false;
    Engine::Subscription m_touchLock;
    bool m_touchLocked = false;  // the last lock state raised
    bool m_lockedBeforeShow = false;
};
