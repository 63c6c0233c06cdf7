#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Alignment.h"

namespace Engine {

// The UI components data templates can carry, by their class names ("RectTransform", "Canvas",
// "CanvasGroup", "Image", "Text", "HorizontalLayoutGroup", "VerticalLayoutGroup",
// "GridLayoutGroup", "Button", "Toggle", "ToggleGroup", "Slider", and the "Animation" clip player
// and "Animator" that animate them). Each reads its main fields;
// an unknown field is an error, so a misspelt "sizeDelat" fails the load. Registered once, when
// the first canvas code is linked in.
namespace UiComponentTypes {

void Register();

// Fails at the first key of the component object `reader` that is neither "type", "enabled" nor
// one of `fields`, naming the type.
void CheckFields(const JsonReader& reader, const std::vector<std::string>& fields, std::string_view typeName);

// Registers T (with `void Read(JsonReader&)`) as the template type `name` whose fields are
// `fields`: how the UI's own types are registered, and how widgets built on them register too.
template <class T>
void Add(const char* name, std::initializer_list<std::string_view> fields) {
    std::vector<std::string> known(fields.begin(), fields.end());
    Assets::RegisterComponent<T>(name, [name, known = std::move(known)](T& component, JsonReader& reader) {
        CheckFields(reader, known, name);
        component.Read(reader);
    });
}

// Where a template field pointing at another object of the same template leads: a path of child
// names below `from`, each leading ".." going up one parent ("" is `from` itself, "../Group" a
// sibling). Null when nothing is there.
Transform* FindRelative(const Transform& from, std::string_view path);

// An Alignment by its name ("UpperLeft" ... "LowerRight").
Alignment ReadAlignment(const JsonReader& reader);

// Fails at the first key of the object `reader` that is not in `known`.
void CheckKeys(const JsonReader& reader, std::initializer_list<std::string_view> known);

// The T at a template path from `from`'s object; null, with an error naming the object, the field
// and the path, when there is none.
template <class T>
T* FindAt(const Component& from, const std::string& path, const char* field) {
    Transform* target = FindRelative(from.GetTransform(), path);
    T* found = target ? target->GetGameObject().template GetComponent<T>() : nullptr;
    if (!found) {
        Log::Error(from.GetGameObject().Name() + ": " + field + " \"" + path + "\" leads to no " +
                   (target ? "suitable component" : "object"));
    }
    return found;
}

}  // namespace UiComponentTypes

}  // namespace Engine
