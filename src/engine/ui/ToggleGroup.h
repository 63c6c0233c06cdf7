#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {

class JsonReader;
class Toggle;

// Makes its toggles a set of options: turning one on turns the others off. Without switch-off
// allowed, clicking the one that is on leaves it on, so one option always stays chosen once any
// is. A disabled group lets its toggles act alone.
class ToggleGroup final : public Component {
public:
    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_allowSwitchOff = on; }

    // Turns every other toggle of the group off; their onValueChanged runs when `notify`.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // Every toggle off, switch-off allowed or not.
    void SetAllTogglesOff(bool notify = true);

    // Kept by Toggle while it is enabled with this group.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    std::vector<Toggle*> Toggles() const;

    // Reads allowSwitchOff from a data template.
    void Read(JsonReader& reader);

private:
    bool m_allowSwitchOff = false;
    std::vector<Handle<Toggle>> m_toggles;
};

}  // namespace Engine
