/*
 * Keeps one process-wide map from property names to the functions that read and write them on a
 * GameObject. Registering builds a Property and stores it through Add, after AddComponents has
 * split a group into one entry per component. Lookups hand out shared pointers to immutable
 * entries, so replacing or removing a name leaves an entry already handed out intact. The map is
 * created with the built-in properties on first access.
 */
#include "engine/anim/AnimationBindings.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

using PropertyMap = std::map<std::string, std::shared_ptr<const AnimationBindings::Property>, std::less<>>;

// The key is copied out first because the property, its own name included, is moved into the
// shared entry. An existing name has its pointer swapped, not its Property edited.
void Add(PropertyMap& map, AnimationBindings::Property property) {
    std::string name = property.name;
    map[std::move(name)] = std::make_shared<const AnimationBindings::Property>(std::move(property));
}

// Each name gets its own copy of the accessors in `shared`, and its position becomes the component
// index: "color" with r, g, b, a makes "color.b" component 2.
void AddComponents(PropertyMap& map, std::string_view group, const std::vector<std::string>& names,
                   const AnimationBindings::Property& shared) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        AnimationBindings::Property property = shared;
        property.name = std::string(group) + "." + names[i];
        property.group = std::string(group);
        property.component = static_cast<int>(i);
        Add(map, std::move(property));
    }
}

void AddTransformVector(PropertyMap& map, std::string_view group, glm::vec3 (*get)(const Transform&),
                        void (*set)(Transform&, const glm::vec3&)) {
    AnimationBindings::Property shared;
    // The transform takes whole vectors, so the current one is read back and one component
    // replaced: writing 2 to localScale.y on (1, 1, 1) sets (1, 2, 1).
    shared.set = [get, set](GameObject& o, float value, int component) {
        glm::vec3 v = get(o.GetTransform());
        v[component] = value;
        set(o.GetTransform(), v);
    };
    shared.get = [get](GameObject& o, int component) -> std::optional<float> {
        return get(o.GetTransform())[component];
    };
    AddComponents(map, group, {"x", "y", "z"}, shared);
}

PropertyMap BuiltIns() {
    PropertyMap map;
    AddTransformVector(
        map, "localPosition", [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
    AddTransformVector(
        map, "localScale", [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });

    // Reading Euler angles back from the rotation can give another triple for the same rotation
    // (x past 90 degrees comes back with y and z flipped), so the three are written together.
    AnimationBindings::Property euler;
    euler.setVector = [](GameObject& o, const glm::vec4& v) {
        o.GetTransform().SetLocalEulerAngles(glm::vec3(v));
    };
    // The fourth value is padding for vec4, and the setter drops it.
    euler.getVector = [](GameObject& o) -> std::optional<glm::vec4> {
        return glm::vec4(o.GetTransform().LocalEulerAngles(), 0.0f);
    };
    AddComponents(map, "localEulerAngles", {"x", "y", "z"}, euler);

    AnimationBindings::Property active;
    active.name = "active";
    active.group = "active";
    active.set = [](GameObject& o, float value, int) { o.SetActive(value > 0.5f); };
    active.get = [](GameObject& o, int) -> std::optional<float> { return o.ActiveSelf() ? 1.0f : 0.0f; };
    Add(map, std::move(active));
    return map;
}

// Being a function-local static, the map is built on the first call, so namespace-scope
// initializers in other source files can register whatever order they run in.
PropertyMap& Registry() {
    static PropertyMap map = BuiltIns();
    return map;
}

}  // namespace

void AnimationBindings::Register(std::string property, Setter set, Getter get) {
    Property p;
    // Copied before the next line moves the string away; a one-value property is its own group.
    p.group = property;
    p.name = std::move(property);
    p.set = std::move(set);
    p.get = std::move(get);
    Add(Registry(), std::move(p));
}

void AnimationBindings::Register(std::string_view group, std::vector<std::string> componentNames, Setter set,
                                 Getter get) {
    Property shared;
    shared.set = std::move(set);
    shared.get = std::move(get);
    AddComponents(Registry(), group, componentNames, shared);
}

void AnimationBindings::RegisterVector(std::string_view group, std::vector<std::string> componentNames,
                                       VectorSetter set, VectorGetter get) {
    // Values travel in a glm::vec4, so a fifth component would have no slot to be read from or
    // written to.
    if (componentNames.size() > 4) componentNames.resize(4);
    Property shared;
    shared.setVector = std::move(set);
    shared.getVector = std::move(get);
    AddComponents(Registry(), group, componentNames, shared);
}

// Drops just the registry's reference. Callers holding the result of an earlier Find can still use
// it.
bool AnimationBindings::Unregister(std::string_view property) {
    auto& map = Registry();
    auto it = map.find(property);
    if (it == map.end()) return false;
    map.erase(it);
    return true;
}

std::shared_ptr<const AnimationBindings::Property> AnimationBindings::Find(std::string_view property) {
    auto& map = Registry();
    auto it = map.find(property);
    return it == map.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationBindings::Names() {
    std::vector<std::string> names;
    for (const auto& [name, property] : Registry()) names.push_back(name);
    return names;
}

}  // namespace Engine
