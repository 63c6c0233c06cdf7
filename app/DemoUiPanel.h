#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/events/SubscriptionBag.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

class UIGradient;

namespace Quillmont::Core::Ui {
class ButtonController;
}

// The UI demo's panel: an out-of-gems offer with a claim button, an advert button and two
// settings switches. The layout (DemoUiScene) builds it and wires the buttons to these actions.
class DemoUiPanel final : public Quillmont::Core::Ui::UiPanelBase {
public:
    // The gem counter's label and its starting value.
    void SetGemCounter(Engine::Text& label, int gems);
    // Counts the gem counter up by `amount`, then hides the panel.
    void Claim(int amount);
    // One more gem, landed in the counter.
    void AddGem();
    // Hides the panel; the demo brings it back a moment later so the slide can be watched again.
    void Dismiss();
    // Slides a switch's knob to its on or off end.
    static void MoveKnob(Engine::RectTransform& knob, bool on);

    // The advert button, whose advert check starts with every show.
    void SetAdvertButton(Quillmont::Core::Ui::ButtonController& button);
    // A gradient of the panel's content, started again with every show: the content is inactive
    // between shows, which stops a gradient's colours.
    void AddGradient(UIGradient& gradient, const glm::vec4& top, const glm::vec4& bottom);
    // Keeps a listener the layout wired (a switch's) for the panel's life.
    void Hold(Engine::Subscription&& subscription) { m_listeners.Add(std::move(subscription)); }

    int Gems() const { return m_gems; }

    void Show() override;

private:
    void ShowGems(float value);

    Engine::Handle<Engine::Text> m_gemLabel;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_advert;
    int m_gems = 0;
    bool m_dismissing = false;
    Engine::SubscriptionBag m_listeners;
    struct PanelGradient {
        Engine::Handle<UIGradient> gradient;
        glm::vec4 top, bottom;
    };
    std::vector<PanelGradient> m_gradients;
};
