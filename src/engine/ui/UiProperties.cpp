/*
 * Gives UI values string names such as "color.a" so they can be read and written without knowing
 * the class behind them. Bind finds the name in a table, builds a getter and a setter for the
 * owner's whole value as a vec4, and narrows them when the name picks a single component. Set, Get
 * and GetFloat are one-shot uses of such a binding. An unknown name or a missing component throws
 * when binding; once bound, the functions hold handles, so after the target is gone reads give
 * zeros and writes do nothing.
 */
#include "engine/ui/UiProperties.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UiProperties {

namespace {

// Where a property lives and which of its values a name picks.
enum class Owner { Rect, Transform, Graphic, Image, Group, Object };

// A name covers the components from first up to first + count of the owner's value. "sizeDelta.y"
// has first 1, count 1 and width 2, so it is a part; "sizeDelta" has 0, 2 and 2, so it is the
// whole.
struct Property {
    std::string_view name;
    Owner owner;
    int field;  // which value of the owner
    int first;  // first component used
    int count;  // components
    int width;  // components of the owner's whole value
};

// Tells apart the values of an owner that has several: kAnchored or kSize for a Rect, kScale or
// kEulerZ for a Transform. The other owners have one value each, and their getters and setters
// ignore it.
enum Field { kAnchored, kSize, kScale, kEulerZ, kColor, kFill, kAlpha, kActive };

// The row order is also the order of Names and of the list in the unknown-name error. first +
// count must not pass width, nor width pass 4, since values travel in a vec4.
constexpr std::array kProperties = {
    Property{"anchoredPosition", Owner::Rect, kAnchored, 0, 2, 2},
    Property{"anchoredPosition.x", Owner::Rect, kAnchored, 0, 1, 2},
    Property{"anchoredPosition.y", Owner::Rect, kAnchored, 1, 1, 2},
    Property{"sizeDelta", Owner::Rect, kSize, 0, 2, 2},
    Property{"sizeDelta.x", Owner::Rect, kSize, 0, 1, 2},
    Property{"sizeDelta.y", Owner::Rect, kSize, 1, 1, 2},
    Property{"localScale", Owner::Transform, kScale, 0, 3, 3},
    Property{"localScale.x", Owner::Transform, kScale, 0, 1, 3},
    Property{"localScale.y", Owner::Transform, kScale, 1, 1, 3},
    Property{"localScale.z", Owner::Transform, kScale, 2, 1, 3},
    Property{"localEulerAngles.z", Owner::Transform, kEulerZ, 0, 1, 1},
    Property{"color", Owner::Graphic, kColor, 0, 4, 4},
    Property{"color.r", Owner::Graphic, kColor, 0, 1, 4},
    Property{"color.g", Owner::Graphic, kColor, 1, 1, 4},
    Property{"color.b", Owner::Graphic, kColor, 2, 1, 4},
    Property{"color.a", Owner::Graphic, kColor, 3, 1, 4},
    Property{"fillAmount", Owner::Image, kFill, 0, 1, 1},
    Property{"alpha", Owner::Group, kAlpha, 0, 1, 1},
    Property{"active", Owner::Object, kActive, 0, 1, 1},
};

// Names match exactly, case included. The result points into the constant table, so it stays valid
// for the whole run.
const Property* Find(std::string_view name) {
    for (const Property& p : kProperties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::string KnownList() {
    std::string out;
    for (const Property& p : kProperties) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out;
}

const Property& Require(std::string_view name) {
    const Property* p = Find(name);
    if (!p)
        throw UiPropertyError("unknown UI property '" + std::string(name) + "' (known: " + KnownList() + ")");
    return *p;
}

// The component is looked up once, at binding time. One added later in its place is not picked up;
// the property has to be bound again.
template <class T>
Handle<T> RequireComponent(GameObject& target, const Property& p, const char* type) {
    T* c = target.GetComponent<T>();
    if (!c) {
        throw UiPropertyError("UI property '" + std::string(p.name) + "' needs a " + type + " on '" +
                              target.Name() + "'");
    }
    return Handle<T>(c);
}

// The owner's whole value (up to four components).
std::function<glm::vec4()> Getter(GameObject& target, const Property& p) {
    switch (p.owner) {
        case Owner::Rect: {
            auto rect = RequireComponent<RectTransform>(target, p, "RectTransform");
            const bool anchored = p.field == kAnchored;
            return [rect, anchored]() -> glm::vec4 {
                const RectTransform* r = rect.Get();
                if (!r) return glm::vec4(0.0f);
                return glm::vec4(anchored ? r->AnchoredPosition() : r->SizeDelta(), 0.0f, 0.0f);
            };
        }
        case Owner::Transform: {
            // Needs no RequireComponent, as the transform is taken from the object by reference.
            Handle<Transform> t(&target.GetTransform());
            if (p.field == kScale)
                return [t] { return t ? glm::vec4(t->LocalScale(), 0.0f) : glm::vec4(0.0f); };
            // The angle is delivered in x, which is why the table gives "localEulerAngles.z" first
            // 0 and width 1 rather than component 2 of 3.
            return [t] { return t ? glm::vec4(t->LocalEulerAngles().z, 0.0f, 0.0f, 0.0f) : glm::vec4(0.0f); };
        }
        case Owner::Graphic: {
            auto g = RequireComponent<Graphic>(target, p, "Graphic (Image or Text)");
            return [g] { return g ? g->Color() : glm::vec4(0.0f); };
        }
        case Owner::Image: {
            auto image = RequireComponent<Image>(target, p, "Image");
            return [image] { return glm::vec4(image ? image->FillAmount() : 0.0f, 0.0f, 0.0f, 0.0f); };
        }
        case Owner::Group: {
            auto group = RequireComponent<CanvasGroup>(target, p, "CanvasGroup");
            return [group] { return glm::vec4(group ? group->Alpha() : 0.0f, 0.0f, 0.0f, 0.0f); };
        }
        case Owner::Object: {
            Handle<GameObject> object(&target);
            return [object] {
                return glm::vec4(object && object->ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
            };
        }
    }
    return [] { return glm::vec4(0.0f); };
}

// Mirrors Getter: each setter expects the value laid out as the getter for the same property
// returns it, because Bind feeds one into the other.
std::function<void(const glm::vec4&)> Setter(GameObject& target, const Property& p) {
    switch (p.owner) {
        case Owner::Rect: {
            auto rect = RequireComponent<RectTransform>(target, p, "RectTransform");
            if (p.field == kAnchored)
                return [rect](const glm::vec4& v) {
                    if (auto* r = rect.Get()) r->SetAnchoredPosition(glm::vec2(v));
                };
            return [rect](const glm::vec4& v) {
                if (auto* r = rect.Get()) r->SetSizeDelta(glm::vec2(v));
            };
        }
        case Owner::Transform: {
            Handle<Transform> t(&target.GetTransform());
            if (p.field == kScale)
                return [t](const glm::vec4& v) {
                    if (auto* tr = t.Get()) tr->SetLocalScale(glm::vec3(v));
                };
            return [t](const glm::vec4& v) {
                if (auto* tr = t.Get()) {
                    // The current angles are read first so that x and y survive a change of z.
                    glm::vec3 e = tr->LocalEulerAngles();
                    e.z = v.x;
                    tr->SetLocalEulerAngles(e);
                }
            };
        }
        case Owner::Graphic: {
            auto g = RequireComponent<Graphic>(target, p, "Graphic (Image or Text)");
            return [g](const glm::vec4& v) {
                if (auto* graphic = g.Get()) graphic->SetColor(v);
            };
        }
        case Owner::Image: {
            auto image = RequireComponent<Image>(target, p, "Image");
            return [image](const glm::vec4& v) {
                if (auto* i = image.Get()) i->SetFillAmount(v.x);
            };
        }
        case Owner::Group: {
            auto group = RequireComponent<CanvasGroup>(target, p, "CanvasGroup");
            return [group](const glm::vec4& v) {
                if (auto* g = group.Get()) g->SetAlpha(v.x);
            };
        }
        case Owner::Object: {
            Handle<GameObject> object(&target);
            return [object](const glm::vec4& v) {
                // The getter gives 1 or 0, so a value animated from 0 to 1 activates the object
                // once it passes the halfway point; exactly 0.5 still means inactive.
                if (auto* o = object.Get()) o->SetActive(v.x > 0.5f);
            };
        }
    }
    return [](const glm::vec4&) {};
}

void CheckCount(const Property& p, int given) {
    // Four values suit any property because Get returns a vec4, which can then be passed straight
    // back to Set; the surplus is ignored. Otherwise the count must match: "localScale" with a
    // vec2 is an error.
    if (given == 4 || given == p.count) return;
    throw UiPropertyError("UI property '" + std::string(p.name) + "' takes " + std::to_string(p.count) +
                          " value(s), given " + std::to_string(given));
}

void Write(GameObject& target, std::string_view property, const glm::vec4& value, int given) {
    const Property& p = Require(property);
    // Checked before Bind, so a wrong count is reported even when the target also lacks the
    // component.
    CheckCount(p, given);
    // Builds both functions anew on every call; code that writes the same property repeatedly can
    // keep the result of Bind instead.
    UiPropertyBinding binding = Bind(target, property);
    binding.set(value);
}

}  // namespace

const std::vector<std::string_view>& Names() {
    // Built on the first call and shared afterwards. The views point at string literals, so they
    // do not dangle.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Property& p : kProperties) out.push_back(p.name);
        return out;
    }();
    return names;
}

// Returns 0 for an unknown name instead of throwing, so it can be used to test whether a name
// exists.
int ComponentCount(std::string_view property) {
    const Property* p = Find(property);
    return p ? p->count : 0;
}

UiPropertyBinding Bind(GameObject& target, std::string_view property) {
    const Property& p = Require(property);
    auto get = Getter(target, p);
    auto set = Setter(target, p);
    UiPropertyBinding b;
    b.components = p.count;
    const int first = p.first, count = p.count;
    // first == 0 alone is not enough: "color.r" also starts at 0 but covers 1 of 4 components.
    if (p.first == 0 && p.count == p.width) {
        // The whole value: straight through.
        b.get = std::move(get);
        b.set = std::move(set);
        return b;
    }
    // One component of a larger value: read the rest, change only that one.
    b.get = [get, first]() { return glm::vec4(get()[first], 0.0f, 0.0f, 0.0f); };
    // With a colour of (1, 0.5, 0, 1), writing 0.25 to "color.a" sets whole[3] from v[0] and
    // stores (1, 0.5, 0, 0.25). The rest is read at each write, so separate bindings to "color.r"
    // and "color.a" keep each other's changes.
    b.set = [get, set, first, count](const glm::vec4& v) {
        glm::vec4 whole = get();
        for (int i = 0; i < count; ++i) whole[first + i] = v[i];
        set(whole);
    };
    return b;
}

// Each overload pads its value with zeros to a vec4 and passes the original size along for
// CheckCount.
void Set(GameObject& target, std::string_view property, float value) {
    Write(target, property, glm::vec4(value, 0.0f, 0.0f, 0.0f), 1);
}

void Set(GameObject& target, std::string_view property, const glm::vec2& value) {
    Write(target, property, glm::vec4(value, 0.0f, 0.0f), 2);
}

void Set(GameObject& target, std::string_view property, const glm::vec3& value) {
    Write(target, property, glm::vec4(value, 0.0f), 3);
}

void Set(GameObject& target, std::string_view property, const glm::vec4& value) {
    Write(target, property, value, 4);
}

// A single component arrives in x whatever its place in the owner: "sizeDelta.y" is returned as
// (y, 0, 0, 0).
glm::vec4 Get(GameObject& target, std::string_view property) {
    return Bind(target, property).get();
}

float GetFloat(GameObject& target, std::string_view property) {
    const Property& p = Require(property);
    // Refused because taking x alone would silently drop the rest, as with "sizeDelta";
    // "sizeDelta.x" is accepted.
    if (p.count != 1) {
        throw UiPropertyError("UI property '" + std::string(p.name) + "' has " + std::to_string(p.count) +
                              " values; read it with Get");
    }
    return Get(target, property).x;
}

}  // namespace Engine::UiProperties
