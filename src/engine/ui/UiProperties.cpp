/*
 * Reads and writes UI values by name, driven by one constant table that says which component a
 * name lives on and which slice of that component's value it covers. Set and Get look the name up
 * and go through ReadWhole and WriteWhole, which handle an owner's value as a vec4 whatever its
 * real size. A name covering part of a value, such as "color.a", is written by reading the whole,
 * changing its slice and writing it back. Bind does the lookup once and returns closures that hold
 * a handle to the object, so they outlive it without harm, while the direct calls throw
 * UiPropertyError when the owner is missing.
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

// Maps a name to a slice of its owner's value. "color.g" has first 1, count 1 and width 4, so it
// is component 1 of a four-part colour; "color" has first 0 and count equal to width, which is the
// test used below for writing without reading first.
struct Property {
    std::string_view name;
    Owner owner;
    int field;  // which value of the owner
    int first;  // first component used
    int count;  // components
    int width;  // components of the owner's whole value
};

// One flat list for all owners. Only Rect and Transform hold two fields each, so only their
// branches look at it; the other owners have a single value.
enum Field { kAnchored, kSize, kScale, kEulerZ, kColor, kFill, kAlpha, kActive };

// Entries have static storage, and bindings keep references to them for as long as they live. The
// order here is also the order of Names() and of the list in the unknown-name error.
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

// Exact, case-sensitive match by linear scan; the result points into the table, so it never
// dangles.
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

// The throwing form of Find, for callers that cannot go on without an entry.
const Property& Require(std::string_view name) {
    const Property* p = Find(name);
    if (!p)
        throw UiPropertyError("unknown UI property '" + std::string(name) + "' (known: " + KnownList() + ")");
    return *p;
}

// `type` serves only the error text, so it can describe a base class in terms of the components
// that satisfy it.
template <class T>
T& RequireComponent(GameObject& target, const Property& p, const char* type) {
    T* c = target.GetComponent<T>();
    if (!c) {
        throw UiPropertyError("UI property '" + std::string(p.name) + "' needs a " + type + " on '" +
                              target.Name() + "'");
    }
    return *c;
}

// The owner's whole value (up to four components), read or written at once, with no binding
// made: animation clips and tweens write properties every frame, and a frame must not allocate.
// Both throw when the target lacks what the property lives on.
glm::vec4 ReadWhole(GameObject& target, const Property& p) {
    // Components beyond the owner's width are filled with zeros, and WriteWhole ignores them on
    // the way back.
    switch (p.owner) {
        case Owner::Rect: {
            const auto& r = RequireComponent<RectTransform>(target, p, "RectTransform");
            return glm::vec4(p.field == kAnchored ? r.AnchoredPosition() : r.SizeDelta(), 0.0f, 0.0f);
        }
        case Owner::Transform: {
            // No component check here: every object hands out its transform by reference, so this
            // owner cannot be missing.
            const Transform& t = target.GetTransform();
            if (p.field == kScale) return glm::vec4(t.LocalScale(), 0.0f);
            return glm::vec4(t.LocalEulerAngles().z, 0.0f, 0.0f, 0.0f);
        }
        case Owner::Graphic:
            return RequireComponent<Graphic>(target, p, "Graphic (Image or Text)").Color();
        case Owner::Image:
            return glm::vec4(RequireComponent<Image>(target, p, "Image").FillAmount(), 0.0f, 0.0f, 0.0f);
        case Owner::Group:
            return glm::vec4(RequireComponent<CanvasGroup>(target, p, "CanvasGroup").Alpha(), 0.0f, 0.0f,
                             0.0f);
        case Owner::Object:
            return glm::vec4(target.ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::vec4(0.0f);
}

void WriteWhole(GameObject& target, const Property& p, const glm::vec4& v) {
    switch (p.owner) {
        case Owner::Rect: {
            auto& r = RequireComponent<RectTransform>(target, p, "RectTransform");
            if (p.field == kAnchored) {
                r.SetAnchoredPosition(glm::vec2(v));
            } else {
                r.SetSizeDelta(glm::vec2(v));
            }
            return;
        }
        case Owner::Transform: {
            Transform& t = target.GetTransform();
            if (p.field == kScale) {
                t.SetLocalScale(glm::vec3(v));
            } else {
                // Only z is exposed, so the current x and y angles are read first and written back
                // with it.
                glm::vec3 e = t.LocalEulerAngles();
                e.z = v.x;
                t.SetLocalEulerAngles(e);
            }
            return;
        }
        case Owner::Graphic:
            RequireComponent<Graphic>(target, p, "Graphic (Image or Text)").SetColor(v);
            return;
        case Owner::Image:
            RequireComponent<Image>(target, p, "Image").SetFillAmount(v.x);
            return;
        case Owner::Group:
            RequireComponent<CanvasGroup>(target, p, "CanvasGroup").SetAlpha(v.x);
            return;
        case Owner::Object:
            // A number has to become a flag, so a tween from 0 to 1 switches the object on once it
            // passes the middle; exactly 0.5 still means inactive.
            target.SetActive(v.x > 0.5f);
            return;
    }
}

// A binding's ends: they read 0 and write nothing once the target (or what the property lives on)
// is gone. Making one checks the property can be bound now.
std::function<glm::vec4()> Getter(GameObject& target, const Property& p) {
    // The value is thrown away; the call is made for its exception, so a bad binding fails here
    // and not silently in a later frame.
    ReadWhole(target, p);
    // The handle is captured instead of the object, so a destroyed target is noticed on each call.
    // `p` is captured by reference and must therefore be a table entry, not a local copy.
    return [object = Handle<GameObject>(&target), &p]() -> glm::vec4 {
        GameObject* o = object.Get();
        if (!o) return glm::vec4(0.0f);
        try {
            return ReadWhole(*o, p);
        } catch (const UiPropertyError&) {
            return glm::vec4(0.0f);
        }
    };
}

std::function<void(const glm::vec4&)> Setter(GameObject& target, const Property& p) {
    // Checks with a read, since a trial write would change the target.
    ReadWhole(target, p);
    return [object = Handle<GameObject>(&target), &p](const glm::vec4& v) {
        GameObject* o = object.Get();
        if (!o) return;
        try {
            WriteWhole(*o, p, v);
        } catch (const UiPropertyError&) {
            // What the property lives on went after the binding was made: nothing to write.
        }
    };
}

// Four values are accepted for any property because a vec4 is the general carrier; otherwise the
// count must match exactly. A vec2 given to "alpha" throws, while a vec4 given to it has its first
// component used.
void CheckCount(const Property& p, int given) {
    if (given == 4 || given == p.count) return;
    throw UiPropertyError("UI property '" + std::string(p.name) + "' takes " + std::to_string(p.count) +
                          " value(s), given " + std::to_string(given));
}

// The shared path of the Set overloads; `given` is how many components the caller really supplied,
// before padding with zeros.
void Write(GameObject& target, std::string_view property, const glm::vec4& value, int given) {
    const Property& p = Require(property);
    CheckCount(p, given);
    if (p.first == 0 && p.count == p.width) {
        WriteWhole(target, p, value);
        return;
    }
    // For "color.a" set to 0.5, the current colour is read and whole[3] takes value[0], so red,
    // green and blue go back as they were.
    glm::vec4 whole = ReadWhole(target, p);
    for (int i = 0; i < p.count; ++i) whole[p.first + i] = value[i];
    WriteWhole(target, p, whole);
}

}  // namespace

// Built on the first call and kept; the views point at the table's string literals, so they stay
// valid.
const std::vector<std::string_view>& Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Property& p : kProperties) out.push_back(p.name);
        return out;
    }();
    return names;
}

int ComponentCount(std::string_view property) {
    const Property* p = Find(property);
    return p ? p->count : 0;
}

// Both closures are made before the binding is filled, so a missing component throws before the
// caller gets anything.
UiPropertyBinding Bind(GameObject& target, std::string_view property) {
    const Property& p = Require(property);
    auto get = Getter(target, p);
    auto set = Setter(target, p);
    UiPropertyBinding b;
    b.components = p.count;
    // Copied into locals so the closures below capture plain integers.
    const int first = p.first, count = p.count;
    if (p.first == 0 && p.count == p.width) {
        // The whole value: straight through.
        b.get = std::move(get);
        b.set = std::move(set);
        return b;
    }
    // One component of a larger value: read the rest, change only that one.
    b.get = [get, first]() { return glm::vec4(get()[first], 0.0f, 0.0f, 0.0f); };
    // Reads the whole again on every write, so changes made to the other components between two
    // writes are kept. Once the target is gone, get() yields zeros and set() drops them.
    b.set = [get, set, first, count](const glm::vec4& v) {
        glm::vec4 whole = get();
        for (int i = 0; i < count; ++i) whole[first + i] = v[i];
        set(whole);
    };
    return b;
}

void Set(GameObject& target, std::string_view property, float value) {
    Write(target, property, glm::vec4(value, 0.0f, 0.0f, 0.0f), 1);
}

void Set(GameObject& target, std::string_view property, const glm::vec2& value) {
    Write(target, property, glm::vec4(value, 0.0f, 0.0f), 2);
}

void Set(GameObject& target, std::string_view property, const glm::vec3& value) {
    Write(target, property, glm::vec4(value, 0.0f), 3);
}

// Passing 4 makes CheckCount accept any property, with the surplus components ignored.
void Set(GameObject& target, std::string_view property, const glm::vec4& value) {
    Write(target, property, value, 4);
}

// One value is enough for the partial case because every partial entry in the table has a count of
// 1; a partial entry with more would need a loop here and in Bind's getter.
glm::vec4 Get(GameObject& target, std::string_view property) {
    const Property& p = Require(property);
    const glm::vec4 whole = ReadWhole(target, p);
    if (p.first == 0 && p.count == p.width) return whole;
    return glm::vec4(whole[p.first], 0.0f, 0.0f, 0.0f);
}

// Refuses multi-value properties, so asking for "sizeDelta" as a float throws instead of quietly
// returning its x.
float GetFloat(GameObject& target, std::string_view property) {
    const Property& p = Require(property);
    if (p.count != 1) {
        throw UiPropertyError("UI property '" + std::string(p.name) + "' has " + std::to_string(p.count) +
                              " values; read it with Get");
    }
    return Get(target, property).x;
}

}  // namespace Engine::UiProperties
