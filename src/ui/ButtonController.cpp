/*
 * Connects a button's click, selection state, visibility and advert availability to exchangeable
 * logic and animation events. SetButtonLogic stores the status object and subscribes the click;
 * StartAdsPoll then runs a routine that asks that status and reports through ShowAdsStatus, which
 * switches the two markers and fires the advert event. Read only stores marker paths and OnCreated
 * resolves them, so Read has to come first for a path to take effect. The button type decides
 * which of the setting and advert branches act at all.
 */
#include "ui/ButtonController.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/routines/Routines.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponentTypes.h"
#include "ui/ButtonHandler.h"
#include "ui/NormalButtonStatus.h"
#include "ui/UiAnimEventHandler.h"

namespace Quillmont::Core::Ui {

namespace {

constexpr float kAdsPollSeconds = 1.0f;

// Runs during static initialisation, before any template is read through this registration. The
// last three names are the keys Read takes itself, so keep the list in step with it.
[[maybe_unused]] const bool kTemplateTypeRegistered = [] {
    Engine::UiComponentTypes::Add<ButtonController>(
        "ButtonController",
        {"interactable", "transition", "targetGraphic", "colors", "buttonType", "adsIcon", "adsDownload"});
    return true;
}();

bool HasTexture(const Engine::Sprite& sprite) {
    return sprite.texture != nullptr;
}

// Takes a handle, not a reference, because the button can be destroyed during a wait; the loop
// tests it again after each one. The status must not be null, which StartAdsPoll sees to before
// starting the routine.
Engine::Routine AdsPoll(Engine::Handle<ButtonController> button) {
    float interval = kAdsPollSeconds;
    if (!button) co_return;
    // Announced once, ahead of the loop: ShowAdsStatus fires an animation event, so calling it on
    // each failed check would replay the animation every second.
    if (!button->ButtonStatus()->IsAllow(button->ButtonName())) button->ShowAdsStatus(false);
    while (button) {
        if (button->ButtonStatus()->IsAllow(button->ButtonName())) {
            // The first positive answer ends the routine. An advert that becomes ready 2.5 seconds
            // after the start is shown by the check at about 3 seconds.
            button->ShowAdsStatus(true);
            co_return;
        }
        co_await Engine::Wait::Seconds(interval);
    }
}

}  // namespace

void ButtonController::SetButtonLogic(std::function<void()> action,
                                      std::shared_ptr<IButtonHandler> buttonHandler, std::string buttonName,
                                      std::shared_ptr<IButtonStatus> buttonStatus) {
    m_buttonName = std::move(buttonName);
    if (!buttonHandler) buttonHandler = std::make_shared<ButtonHandler>();
    // With this default StartAdsPoll never dereferences null, and its first check already reports
    // available.
    if (!buttonStatus) buttonStatus = std::make_shared<NormalButtonStatus>();
    // The key is read at click time, so a later rename reaches the handler.
    m_click = onClick.Subscribe([this, handler = std::move(buttonHandler), action = std::move(action)] {
        // The name travels as a std::string inside the any, so a handler has to cast it back to
        // exactly that type.
        handler->Handle(action, std::any(m_buttonName));
    });
    // A poll already running picks up the new status at its next check, since it fetches the
    // pointer anew each time.
    m_buttonStatus = std::move(buttonStatus);
}

// Fields absent from the template leave the current values as they are. The marker paths are only
// remembered here; the objects are looked up in OnCreated.
void ButtonController::Read(Engine::JsonReader& reader) {
    ReadSelectable(reader);
    if (auto type = reader.Optional("buttonType")) {
        m_buttonType = type->Enum<ButtonType>(
            {{"Simple", ButtonType::Simple}, {"Setting", ButtonType::Setting}, {"Ads", ButtonType::Ads}});
    }
    if (auto icon = reader.Optional("adsIcon")) m_adsIconPath = icon->String();
    if (auto marker = reader.Optional("adsDownload")) m_adsDownloadPath = marker->String();
}

void ButtonController::OnCreated() {
    Engine::Button::OnCreated();
    using Engine::UiComponentTypes::FindRelative;
    const auto find = [this](const std::string& path, const char* field) -> Engine::GameObject* {
        if (Engine::Transform* t = FindRelative(GetTransform(), path)) return &t->GetGameObject();
        Engine::Log::Error(GetGameObject().Name() + ": " + field + " \"" + path + "\" leads to no object");
        return nullptr;
    };
    // A path that leads nowhere is logged and stores null, which the advert code treats as a
    // marker the button does not have. With no path in the template, a marker set from code stays.
    if (m_adsIconPath) SetAdsIcon(find(*m_adsIconPath, "adsIcon"));
    if (m_adsDownloadPath) SetAdsDownload(find(*m_adsDownloadPath, "adsDownload"));
}

void ButtonController::OnSelectionStateChanged(Engine::SelectionState state, bool instant) {
    Engine::Button::OnSelectionStateChanged(state, instant);
    DoStateTransition(state, instant);
}

void ButtonController::DoStateTransition(Engine::SelectionState state, bool /*instant*/) {
    using Engine::SelectionState;
    // Guards against integers cast to the enum, which would otherwise pass through the switch
    // without matching a case.
    if (static_cast<int>(state) < 0 || static_cast<int>(state) > static_cast<int>(SelectionState::Disabled))
        throw std::out_of_range("state");
    switch (state) {
        case SelectionState::Normal:
        case SelectionState::Selected:
            // Selected counts as Normal, and the event fires only on the way back from Pressed or
            // Disabled, so moving between Normal and Selected plays nothing.
            if (m_currentState != SelectionState::Normal)
                UiAnimEventHandler::Invoke(m_changeButtonState, AnimType::Normal, {});
            m_currentState = SelectionState::Normal;
            break;
        // The remembered state is left alone, so Pressed, Highlighted, Normal still plays the
        // Normal animation once at the end.
        case SelectionState::Highlighted:
            break;
        case SelectionState::Pressed:
            UiAnimEventHandler::Invoke(m_changeButtonState, AnimType::Pressed, {});
            m_currentState = SelectionState::Pressed;
            break;
        case SelectionState::Disabled:
            UiAnimEventHandler::Invoke(m_changeButtonState, AnimType::Disable, {});
            m_currentState = SelectionState::Disabled;
            break;
    }
}

void ButtonController::SetVisible(bool value, bool isNeedAnimate) {
    // A show that comes while the hide still plays interrupts it, and the interrupted hide reports
    // its end at once: that end must not put away the button just shown.
    const unsigned request = ++m_visibleRequest;
    if (!value) {
        // The poll stops before the hide animation begins, and showing the button again does not
        // restart it.
        if (m_buttonType == ButtonType::Ads) StopAdsPoll();
        if (!isNeedAnimate) {
            GetGameObject().SetActive(false);
            return;
        }
        UiAnimEventHandler::Invoke(m_showHide, AnimType::Hide,
                                   [self = Engine::Handle<ButtonController>(this), request] {
                                       // Example: a hide takes request 1 and a show during it
                                       // takes request 2; the hide's end compares 1 with 2 and
                                       // leaves the object active. The handle covers a button
                                       // destroyed before the animation ends.
                                       if (self && self->m_visibleRequest == request)
                                           self->GetGameObject().SetActive(false);
                                   });
        return;
    }
    // Activated first, so the object is already active when the show animation is requested.
    GetGameObject().SetActive(true);
    if (isNeedAnimate) UiAnimEventHandler::Invoke(m_showHide, AnimType::Show, {});
}

void ButtonController::SetIsOn(bool value) {
    // Stored for every button type, even when no picture can be changed below.
    m_isOn = value;
    if (m_buttonType != ButtonType::Setting) return;
    if (!HasTexture(m_onStateSprite) || !HasTexture(m_offStateSprite)) return;
    if (auto* image = GetComponent<Engine::Image>())
        image->SetSprite(value ? m_onStateSprite : m_offStateSprite);
}

// Only stores the pictures; call SetIsOn afterwards to display the one that matches the state.
void ButtonController::SetStateSprites(Engine::Sprite onState, Engine::Sprite offState) {
    m_onStateSprite = std::move(onState);
    m_offStateSprite = std::move(offState);
}

void ButtonController::DisableAds() {
    // Has to happen here: once the type is Simple, neither SetVisible nor OnDestroyed stops a poll
    // any more.
    StopAdsPoll();
    m_buttonType = ButtonType::Simple;
    if (Engine::GameObject* icon = m_adsIcon.Get()) icon->SetActive(false);
    if (Engine::GameObject* marker = m_adsDownload.Get()) marker->SetActive(false);
}

void ButtonController::ShowAdsStatus(bool available) {
    if (m_buttonType != ButtonType::Ads) return;
    Engine::GameObject* icon = m_adsIcon.Get();
    Engine::GameObject* marker = m_adsDownload.Get();
    // With neither marker there is nothing to switch, and the animation event is not fired either.
    if (!icon && !marker) return;
    if (icon) icon->SetActive(available);
    if (marker) marker->SetActive(!available);
    UiAnimEventHandler::Invoke(m_changeAdsState,
                               available ? AnimType::AdsAvailable : AnimType::AdsNotAvailable, {});
}

void ButtonController::StartAdsPoll() {
    // Stopping the earlier routine first keeps at most one poll per button.
    StopAdsPoll();
    if (!m_buttonStatus) m_buttonStatus = std::make_shared<NormalButtonStatus>();
    // An inactive button starts nothing and is not remembered as waiting, so the caller has to ask
    // again once it is active.
    if (!GetGameObject().ActiveInHierarchy()) return;
    m_adsPoll = Engine::StartRoutine(*this, AdsPoll(Engine::Handle<ButtonController>(*this)));
}

void ButtonController::StopAdsPoll() {
    m_adsPoll.Stop();
    m_adsPoll = {};
}

void ButtonController::OnDestroyed() {
    if (m_buttonType == ButtonType::Ads) StopAdsPoll();
    // The click closure holds a raw this, so it must be gone before the button is.
    m_click.Unsubscribe();
    Engine::Button::OnDestroyed();
}

}  // namespace Quillmont::Core::Ui
