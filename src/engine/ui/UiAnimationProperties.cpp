/*
 * Connects animation curves to UI properties by registering a setter and a getter with
 * AnimationBindings for each property name. Vector properties are registered as a group with one
 * curve per component, scalars under a single name. The callbacks hold only the name and look the
 * property up on the target object at each call, so a property that has gone missing is skipped.
 */
#include "engine/ui/UiAnimationProperties.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiProperties.h"

namespace Engine {

namespace {

// The group is skipped only when all its component names are taken; one free name is enough to
// register the whole list.
void RegisterGroup(const std::string& group, std::vector<std::string> components) {
    bool any = false;
    for (const std::string& c : components) any = any || !AnimationBindings::Has(group + "." + c);
    if (!any) return;
    AnimationBindings::Register(
        group, std::move(components),
        [group](GameObject& target, float value, int component) {
            try {
                // A curve drives one component, so the others are read first and written back:
                // animating "color.a" (component 3) keeps r, g and b.
                glm::vec4 values = UiProperties::Get(target, group);
                values[component] = value;
                UiProperties::Set(target, group, values);
            } catch (const UiPropertyError&) {
                // The widget lost what the property lives on since the clip bound: nothing to write.
            }
        },
        [group](GameObject& target, int component) -> std::optional<float> {
            try {
                return UiProperties::Get(target, group)[component];
            } catch (const UiPropertyError&) {
                return std::nullopt;
            }
        });
}

void RegisterSingle(const std::string& name) {
    if (AnimationBindings::Has(name)) return;
    AnimationBindings::Register(
        name,
        [name](GameObject& target, float value, int) {
            try {
                UiProperties::Set(target, name, value);
            } catch (const UiPropertyError&) {
            }
        },
        [name](GameObject& target, int) -> std::optional<float> {
            try {
                return UiProperties::GetFloat(target, name);
            } catch (const UiPropertyError&) {
                return std::nullopt;
            }
        });
}

}  // namespace

void UiAnimationProperties::Register() {
    // The static's initializer runs once, even with several threads calling, so later calls do no
    // work.
    static const bool registered = [] {
        RegisterGroup("anchoredPosition", {"x", "y"});
        RegisterGroup("sizeDelta", {"x", "y"});
        RegisterGroup("color", {"r", "g", "b", "a"});
        RegisterSingle("fillAmount");
        RegisterSingle("alpha");
        return true;
    }();
    (void)registered;
}

}  // namespace Engine
