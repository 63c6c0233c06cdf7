/*
 * Ties one settings button to the setting it switches. Setup stores the type and handles, the
 * first frame draws the current state and binds the press, and from then on a press runs Click,
 * which changes the setting and redraws the overlay. The on/off values live in AudioManager and
 * are read afresh each time, so the button keeps no copy that could go stale.
 */
#include "screens/SettingsButton.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "platform/AudioManager.h"
#include "sdk/Brisko.h"
#include "ui/ButtonController.h"

// Call this before the first frame: the press is bound once, in OnBeforeFirstFrame, so a button
// given later would get no logic. `offOverlay` may be null, which leaves the handle empty.
void SettingsButton::Setup(SettingsType type, Quillmont::Core::Ui::ButtonController& button,
                           Engine::GameObject* offOverlay) {
    m_settingsType = type;
    m_buttonController = Engine::Handle<Quillmont::Core::Ui::ButtonController>(button);
    m_offOverlay =
        offOverlay ? Engine::Handle<Engine::GameObject>(*offOverlay) : Engine::Handle<Engine::GameObject>();
}

void SettingsButton::OnBeforeFirstFrame() {
    UpdateButtonState();
    if (auto* button = m_buttonController.Get()) {
        // The button keeps this callback, so it holds a handle instead of `this`; a press after
        // the component is gone does nothing.
        Engine::Handle<SettingsButton> self(*this);
        button->SetButtonLogic([self] {
            if (SettingsButton* s = self.Get()) s->Click();
        });
    }
}

// The overlay shows the opposite of the setting: sound on gives SetActive(false). Without an
// overlay or an audio manager it is left as it is, and GDPR has no on/off state to draw. A value
// outside the enum falls through to the throw.
void SettingsButton::UpdateButtonState() {
    AudioManager* audio = AudioManager::Instance();
    Engine::GameObject* overlay = m_offOverlay.Get();
    switch (m_settingsType) {
        case SettingsType::Sound:
            if (overlay && audio) overlay->SetActive(!audio->IsSound());
            return;
        case SettingsType::Vibration:
            if (overlay && audio) overlay->SetActive(!audio->IsVibro());
            return;
        case SettingsType::GDPR:
            return;
    }
    throw std::out_of_range("SettingsButton: SettingsType " +
                            std::to_string(static_cast<int>(m_settingsType)));
}

void SettingsButton::Click() {
    AudioManager* audio = AudioManager::Instance();
    switch (m_settingsType) {
        case SettingsType::GDPR:
            Brisko::revokeGdprConsent();
            break;
        case SettingsType::Vibration:
            if (audio) audio->SetIsVibro(!audio->IsVibro());
            break;
        case SettingsType::Sound:
            if (audio) audio->SetIsSound(!audio->IsSound());
            break;
        default:
            throw std::out_of_range("SettingsButton: SettingsType " +
                                    std::to_string(static_cast<int>(m_settingsType)));
    }
    // Runs after the switch so that the overlay reads the new value.
    UpdateButtonState();
}

void SettingsButton::OnEndShowAnimation() {
    if (auto* button = m_buttonController.Get()) button->SetInteractable(true);
}

void SettingsButton::OnEndHideAnimation() {
    if (auto* button = m_buttonController.Get()) button->SetInteractable(false);
}
