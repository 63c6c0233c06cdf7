/*
 * Connects UI property names to the animation system by registering a writer and a reader for each
 * name. Properties with several components share one pair that selects the component by index,
 * while plain floats get a simpler pair. Both kinds look the property up by name on the target at
 * each call and keep no state beyond that name.
 */
#include "ui/UiAnimationBindings.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiProperties.h"

namespace Quillmont::Core::Ui {

namespace {

// The position of a name in components is the index later used on the vec4, so the order matters:
// for "color", "b" is component 2. The group is skipped only when all its component names are
// taken.
void RegisterGroup(const std::string& group, std::vector<std::string> components) {
    bool any = false;
    for (const std::string& c : components) any = any || !Engine::AnimationBindings::Has(group + "." + c);
    if (!any) return;
    Engine::AnimationBindings::Register(
        group, std::move(components),
        [group](Engine::GameObject& target, float value, int component) {
            try {
                // Reads the whole value first so the other components survive: writing 35 to
                // component 1 of (10, 20) gives (10, 35).
                glm::vec4 values = Engine::UiProperties::Get(target, group);
                values[component] = value;
                Engine::UiProperties::Set(target, group, values);
            } catch (const Engine::UiPropertyError&) {
                // The widget lost what the property lives on since the clip bound: nothing to write.
            }
        },
        [group](Engine::GameObject& target, int component) -> std::optional<float> {
            try {
                return Engine::UiProperties::Get(target, group)[component];
            } catch (const Engine::UiPropertyError&) {
                return std::nullopt;
            }
        });
}

void RegisterSingle(const std::string& name) {
    if (Engine::AnimationBindings::Has(name)) return;
    Engine::AnimationBindings::Register(
        name,
        [name](Engine::GameObject& target, float value, int) {
            try {
                Engine::UiProperties::Set(target, name, value);
            } catch (const Engine::UiPropertyError&) {
            }
        },
        [name](Engine::GameObject& target, int) -> std::optional<float> {
            try {
                return Engine::UiProperties::GetFloat(target, name);
            } catch (const Engine::UiPropertyError&) {
                return std::nullopt;
            }
        });
}

}  // namespace

void UiAnimationBindings::Register() {
    // The static's initialiser runs the registrations on the first call only; later calls find it
    // already set and do nothing.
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

}  // namespace Quillmont::Core::Ui
