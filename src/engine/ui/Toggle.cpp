/*
 * Funnels clicks and both setters through Set, which checks with the group, stores the value,
 * updates the checkmark, then tells the group and the listeners. Read bypasses Set: it writes the
 * value directly and keeps only paths, which OnCreated turns into objects. OnEnabled and
 * OnDisabled add the toggle to its group and remove it.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/JsonReader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponentTypes.h"

namespace Engine {

void Toggle::SetCheckmark(Graphic* graphic) {
    m_checkmark = graphic;
    ShowCheckmark();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->Unregister(*this);
    m_group = group;
    // A toggle that is not active yet only remembers the group; OnEnabled registers it later.
    if (!group || !IsActiveAndEnabled()) return;
    group->Register(*this);
    if (m_isOn && ActiveGroup()) group->NotifyToggleOn(*this);
}

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = m_group.Get();
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    ToggleGroup* group = ActiveGroup();
    if (!on && group && !group->AllowSwitchOff()) {
        bool otherOn = false;
        for (Toggle* t : group->Toggles()) otherOn = otherOn || (t != this && t->IsOn());
        if (!otherOn) return;
    }
    // Stored before the group is notified: the other toggles, told to turn off, look for another
    // one that is on in the check above, and would refuse if this one still read as off.
    m_isOn = on;
    ShowCheckmark();
    if (on && group) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);  // may destroy this toggle: nothing of it is touched after
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = m_checkmark.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    ShowCheckmark();
    if (ToggleGroup* g = m_group.Get()) {
        g->Register(*this);
        // Disabling leaves m_isOn alone, so a toggle that comes back on turns off whatever was
        // chosen meanwhile.
        if (m_isOn && ActiveGroup()) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisabled() {
    if (ToggleGroup* g = m_group.Get()) g->Unregister(*this);
    Selectable::OnDisabled();
}

void Toggle::Read(JsonReader& reader) {
    ReadSelectable(reader);
    m_isOn = reader.Get("isOn", m_isOn);
    if (auto checkmark = reader.Optional("checkmark")) m_checkmarkPath = checkmark->String();
    if (auto group = reader.Optional("group")) m_groupPath = group->String();
}

void Toggle::OnCreated() {
    Selectable::OnCreated();
    if (m_checkmarkPath) {
        if (auto* g = UiComponentTypes::FindAt<Graphic>(*this, *m_checkmarkPath, "checkmark"))
            SetCheckmark(g);
    }
    if (m_groupPath) {
        if (auto* g = UiComponentTypes::FindAt<ToggleGroup>(*this, *m_groupPath, "group")) SetGroup(g);
    }
}

}  // namespace Engine
