#pragma once

#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click while interactable flips it (unless its group keeps it on), and its
// checkmark graphic is enabled only while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    bool IsOn() const { return m_isOn; }
    // Runs onValueChanged when the value changes; in a group, turning on turns the others off
    // first, and turning the only one on off is refused unless the group allows it.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Event<bool> onValueChanged;

    Graphic* Checkmark() const { return m_checkmark.Get(); }
    void SetCheckmark(Graphic* graphic);

    ToggleGroup* Group() const { return m_group.Get(); }
    // Joining while on turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

    // Reads the selectable fields, isOn, checkmark (a path to a graphic) and group (a path to a
    // ToggleGroup) from a data template.
    void Read(JsonReader& reader);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Set(bool on, bool notify);
    void ShowCheckmark();
    // The group when it takes part: alive, active and enabled.
    ToggleGroup* ActiveGroup() const;

    bool m_isOn = false;
    std::optional<std::string> m_checkmarkPath;
    std::optional<std::string> m_groupPath;
    Handle<Graphic> m_checkmark;
    Handle<ToggleGroup> m_group;
};

}  // namespace Engine
