#include "engine/ui/Button.h"

namespace Engine {

void Button::AddListener(std::string name, std::function<void()> fn) {
    m_listeners.Add(onClick.Subscribe(std::move(name), std::move(fn)));
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();  // may destroy this button: nothing of it is touched afterwards
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace Engine
