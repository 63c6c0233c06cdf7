#pragma once

#include <functional>
#include <string>

#include "engine/events/Event.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that runs onClick when clicked while interactable: pressed and released over it, with
// no drag in between.
class Button : public Selectable, public PointerClickHandler {
public:
    // Subscribers hold their subscription; a named listener can be picked by its handler name.
    Event<> onClick;

    // For wiring with no owner to hold the subscription (a layout hooking a button to a screen's
    // method): kept until the button dies or RemoveListeners.
    void AddListener(std::function<void()> fn) { AddListener(std::string(), std::move(fn)); }
    void AddListener(std::string name, std::function<void()> fn);
    void RemoveListeners() { m_listeners.Clear(); }

    // Clicks it from code (the autoplayer, a keyboard shortcut), with the same checks as a click.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;

    // Reads interactable, transition, targetGraphic and colors from a data template.
    void Read(JsonReader& reader) { ReadSelectable(reader); }

private:
    SubscriptionBag m_listeners;
};

}  // namespace Engine
