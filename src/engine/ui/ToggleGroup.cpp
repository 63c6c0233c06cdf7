/*
 * Keeps handles to the joined toggles in joining order and turns them off through their own
 * setters, so the refusal check, the checkmark and the events stay in Toggle::Set. That function
 * in turn reads AllowSwitchOff and Toggles from here, so the two classes call back into each other
 * during one change.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/JsonReader.h"
#include "engine/ui/Toggle.h"

namespace Engine {

// The given toggle must already be on, or the last other one would refuse to turn off. Toggles
// already off return early and raise no event.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy of handles: a listener may move toggles between groups or destroy them.
    const std::vector<Handle<Toggle>> toggles = m_toggles;
    for (const Handle<Toggle>& h : toggles) {
        Toggle* other = h.Get();
        if (!other || other == &toggle) continue;
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Handle<Toggle>& h) {
        const Toggle* t = h.Get();
        return t && t->IsOn();
    });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = m_allowSwitchOff;
    // Raised for the loop because Toggle::Set refuses to turn off the last toggle that is on.
    m_allowSwitchOff = true;
    const std::vector<Handle<Toggle>> toggles = m_toggles;
    for (const Handle<Toggle>& h : toggles) {
        Toggle* t = h.Get();
        if (!t) continue;
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    m_allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end())
        m_toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Handles whose toggle is gone are dropped on the same pass.
    std::erase_if(m_toggles, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : m_toggles) {
        if (Toggle* t = h.Get()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::Read(JsonReader& reader) {
    m_allowSwitchOff = reader.Get("allowSwitchOff", m_allowSwitchOff);
}

}  // namespace Engine
