#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// The process-wide table of properties that clip curves can animate, by name. A clip curve names a
// property ("localScale.x"); when the clip starts playing, the player looks the name up here once
// and then writes the sampled value every frame through the setter.
//
// Built in (on the object's Transform or the object itself):
//   localPosition.x/.y/.z   localScale.x/.y/.z   localEulerAngles.x/.y/.z   active (above 0.5 is active)
//
// Other facilities add theirs once, before their clips play, for example from a file that is
// linked whenever the component type is used (a namespace-scope initializer in RectTransform.cpp),
// or from the constructor of the facility's runtime module:
//
//   AnimationBindings::Register(
//       "anchoredPosition", {"x", "y"},                       // anchoredPosition.x and .y
//       [](GameObject& o, float value, int component) {       // component: 0 for .x, 1 for .y
//           if (auto* rt = o.GetComponent<RectTransform>()) {
//               glm::vec2 p = rt->AnchoredPosition();
//               p[component] = value;
//               rt->SetAnchoredPosition(p);
//           }
//       },
//       [](GameObject& o, int component) -> std::optional<float> {
//           auto* rt = o.GetComponent<RectTransform>();
//           if (!rt) return std::nullopt;                       // the object cannot take it
//           return rt->AnchoredPosition()[component];
//       });
//   AnimationBindings::Register("color", {"r", "g", "b", "a"}, setColour, getColour);
//   AnimationBindings::Register("alpha", setAlpha, getAlpha);  // one value: component 0
//
// The getter is asked once when a clip binds: nullopt means the object lacks what the property
// lives on, and that curve is skipped with a warning naming the clip, the path and the property.
// Its value is also the rest value a curve blends towards when the playing clips' weights add up to
// less than 1. A setter must tolerate the component having gone since (do nothing then).
//
// Registering a name again replaces it; players that bound the old one keep it until they bind
// again (Rebind(), or the clip restarting). Not thread-safe: register from the main thread.
class AnimationBindings {
public:
    using Setter = std::function<void(GameObject& target, float value, int component)>;
    using Getter = std::function<std::optional<float>(GameObject& target, int component)>;
    // Written as a whole, for values whose components cannot be changed one at a time without a
    // round trip through another form (Euler angles read back from a rotation). Components no curve
    // animates keep the value read when the clip was bound.
    using VectorSetter = std::function<void(GameObject& target, const glm::vec4& values)>;
    using VectorGetter = std::function<std::optional<glm::vec4>(GameObject& target)>;

    // What a name resolves to. Either set/get or setVector/getVector is filled.
    struct Property {
        std::string name;   // "color.r"
        std::string group;  // "color"; the name itself for a one-value property
        int component = 0;  // index within the group
        Setter set;
        Getter get;
        VectorSetter setVector;
        VectorGetter getVector;
    };

    // A one-value property, written as component 0.
    static void Register(std::string property, Setter set, Getter get);
    // "<group>.<name>" for each component name, written with its index.
    static void Register(std::string_view group, std::vector<std::string> componentNames, Setter set,
                         Getter get);
    // "<group>.<name>" for each component name (at most 4), written together.
    static void RegisterVector(std::string_view group, std::vector<std::string> componentNames,
                               VectorSetter set, VectorGetter get);
    static bool Unregister(std::string_view property);

    // None for an unknown name.
    static std::shared_ptr<const Property> Find(std::string_view property);
    static bool Has(std::string_view property) { return Find(property) != nullptr; }
    // Every registered name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace Engine
