#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Keeps a UIGradient beside it in its two colours: a gradient stops with its object, so the
// colours are started again each time the object is enabled (a panel's content shows and hides).
class PanelGradient final : public Engine::Component {
public:
    void SetColors(const glm::vec4& top, const glm::vec4& bottom);

protected:
    void OnEnabled() override;

private:
    glm::vec4 m_top{1.0f};
    glm::vec4 m_bottom{1.0f};
};
