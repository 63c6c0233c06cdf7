#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class GameObject;
}
namespace Quillmont::Core::Ui {
class ButtonController;
}

// One toggle of the in-level settings panel: sound, vibration, or revoking the consent to data
// processing. Its off overlay shows while the setting is off.
class SettingsButton final : public Engine::Component {
public:
    enum class SettingsType : std::int32_t { Sound = 0, Vibration = 1, GDPR = 2 };

    void Setup(SettingsType type, Quillmont::Core::Ui::ButtonController& button,
               Engine::GameObject* offOverlay);

    void Click();
    void UpdateButtonState();
    void OnEndShowAnimation();
    void OnEndHideAnimation();

    SettingsType Type() const { return m_settingsType; }

protected:
    void OnBeforeFirstFrame() override;

private:
    SettingsType m_settingsType = SettingsType::Sound;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_buttonController;
    Engine::Handle<Engine::GameObject> m_offOverlay;
};
