#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "ui/AnimTypeEvent.h"
#include "ui/IButtonHandler.h"
#include "ui/IButtonStatus.h"

namespace Engine {
class GameObject;
class JsonReader;
}  // namespace Engine

namespace Quillmont::Core::Ui {

// The game's button: its click goes through an exchangeable handler (so an advert button runs its
// action only after the advert), its selection states and visibility play as animation events, and
// it comes in three kinds: plain, an on/off setting with two pictures, and an advert button with an
// advert icon and a loading marker.
class ButtonController : public Engine::Button {
public:
    enum class ButtonType { Simple = 0, Setting = 1, Ads = 2 };

    // Binds the click, replacing what an earlier call bound (listeners a layout added stay). An empty
    // handler runs the action at once; an empty status is always available.
    void SetButtonLogic(std::function<void()> action, std::shared_ptr<IButtonHandler> buttonHandler = nullptr,
                        std::string buttonName = {}, std::shared_ptr<IButtonStatus> buttonStatus = nullptr);
    // With animation, hiding waits for the hide animation before deactivating the object.
    void SetVisible(bool value, bool isNeedAnimate);
    // Makes an advert button a plain one for good, hiding both advert markers.
    void DisableAds();

    bool IsOn() const { return m_isOn; }
    // A setting button also shows the matching picture (when both are set).
    void SetIsOn(bool value);

    // Plays the animation for a selection state. Throws std::out_of_range ("state") for a value
    // outside the states. Runs on every state change, after the toolkit's own transition.
    void DoStateTransition(Engine::SelectionState state, bool instant);

    // Checks advert availability now and then every second until an advert is available, showing
    // the not-available state meanwhile. Nothing starts it by itself; SetVisible(false, ...),
    // DisableAds and destruction stop it.
    void StartAdsPoll();
    bool IsAdsPollRunning() const { return m_adsPoll.IsRunning(); }
    // Shows advert availability on an advert button that has an icon or a marker.
    void ShowAdsStatus(bool available);

    // Layout wiring.
    AnimTypeEvent& ChangeButtonStateEvent() { return m_changeButtonState; }
    AnimTypeEvent& ShowHideEvent() { return m_showHide; }
    AnimTypeEvent& ChangeAdsStateEvent() { return m_changeAdsState; }
    ButtonType GetButtonType() const { return m_buttonType; }
    void SetButtonType(ButtonType type) { m_buttonType = type; }
    void SetStateSprites(Engine::Sprite onState, Engine::Sprite offState);
    void SetAdsIcon(Engine::GameObject* icon) { m_adsIcon = icon; }
    void SetAdsDownload(Engine::GameObject* marker) { m_adsDownload = marker; }
    const std::string& ButtonName() const { return m_buttonName; }
    IButtonStatus* ButtonStatus() const { return m_buttonStatus.get(); }
    Engine::SelectionState CurrentAnimState() const { return m_currentState; }

    // Reads the button's fields, buttonType ("Simple", "Setting", "Ads"), adsIcon and adsDownload
    // (paths from this object to the advert markers) from a data template.
    void Read(Engine::JsonReader& reader);

protected:
    void OnCreated() override;
    void OnSelectionStateChanged(Engine::SelectionState state, bool instant) override;
    void OnDestroyed() override;

private:
    void StopAdsPoll();

    AnimTypeEvent m_changeButtonState;
    AnimTypeEvent m_showHide;
    ButtonType m_buttonType = ButtonType::Simple;
    Engine::Sprite m_onStateSprite;
    Engine::Sprite m_offStateSprite;
    Engine::Handle<Engine::GameObject> m_adsIcon;
    Engine::Handle<Engine::GameObject> m_adsDownload;
    std::optional<std::string> m_adsIconPath;
    std::optional<std::string> m_adsDownloadPath;
    AnimTypeEvent m_changeAdsState;
    bool m_isOn = true;
    std::string m_buttonName;
    Engine::SelectionState m_currentState = Engine::SelectionState::Normal;
    // Counts SetVisible calls, so a hide's end knows whether a later call overruled it.
    unsigned m_visibleRequest = 0;
    std::shared_ptr<IButtonStatus> m_buttonStatus;
    Engine::RoutineHandle m_adsPoll;
    Engine::Subscription m_click;
};

}  // namespace Quillmont::Core::Ui
