#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "screens/TabType.h"

namespace Engine {
class Image;
}

// One tab of the customize panel: its button raises OnClick, and the tab manager switches its
// background between the raised (chosen) and the sunken look.
class Tab : public Engine::Component {
public:
    TabType GetTabType() const { return m_tabType; }
    void SetTabType(TabType type) { m_tabType = type; }
    // Layout wiring: the background and its colour and size in either state.
    void SetBackground(Engine::Image& image, glm::vec4 activeColor, glm::vec4 nonActiveColor,
                       glm::vec2 activeParams, glm::vec2 nonActiveParams);

    // Bound to the tab's button: the click sound, then OnClick.
    void OnButtonClick();
    void SetState(bool active);
    bool IsActive() const { return m_active; }

    Engine::Event<Tab&> OnClick;

private:
    TabType m_tabType = TabType::Skins;
    Engine::Handle<Engine::Image> m_backgroundImage;
    glm::vec4 m_activeColor{1.0f};
    glm::vec4 m_nonActiveColor{1.0f};
    glm::vec2 m_activeParams{0.0f};
    glm::vec2 m_nonActiveParams{0.0f};
    bool m_active = false;
};
