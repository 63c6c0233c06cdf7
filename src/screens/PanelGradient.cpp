/*
 * Stores two colours and hands them to the UIGradient beside it as a single entry, at once or on
 * enable.
 */
#include "screens/PanelGradient.h"

#include "effects/UIGradient.h"
#include "engine/core/GameObject.h"

void PanelGradient::SetColors(const glm::vec4& top, const glm::vec4& bottom) {
    m_top = top;
    m_bottom = bottom;
    if (IsActiveAndEnabled()) OnEnabled();
}

void PanelGradient::OnEnabled() {
    if (auto* gradient = GetGameObject().GetComponent<UIGradient>())
        gradient->SetColors({UIGradient::Entry{m_top, m_bottom, 0.0f}}, 1.0f);
}
