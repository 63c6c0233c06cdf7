/*
 * Plays the click sound and reports the click to listeners, while SetState, called from outside,
 * applies the chosen or sunken look.
 */
#include "screens/Tab.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/AudioManager.h"

void Tab::SetBackground(Engine::Image& image, glm::vec4 activeColor, glm::vec4 nonActiveColor,
                        glm::vec2 activeParams, glm::vec2 nonActiveParams) {
    // Only stores the looks; nothing changes on screen until the next SetState.
    m_backgroundImage = image;
    m_activeColor = activeColor;
    m_nonActiveColor = nonActiveColor;
    m_activeParams = activeParams;
    m_nonActiveParams = nonActiveParams;
}

void Tab::OnButtonClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundClickedButton();
    OnClick.Invoke(*this);
}

void Tab::SetState(bool active) {
    // Stored before the image check, so IsActive stays right even without a background.
    m_active = active;
    Engine::Image* image = m_backgroundImage.Get();
    if (!image) return;
    image->SetColor(active ? m_activeColor : m_nonActiveColor);
    if (auto* rect = image->GetGameObject().GetComponent<Engine::RectTransform>())
        rect->SetSizeDelta(active ? m_activeParams : m_nonActiveParams);
}
