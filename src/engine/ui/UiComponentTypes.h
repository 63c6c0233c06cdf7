#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Alignment.h"

namespace Engine {

class JsonReader;

// The UI components data templates can carry, by their class names ("RectTransform", "Canvas",
// "CanvasGroup", "Image", "Text", "HorizontalLayoutGroup", "VerticalLayoutGroup",
// "GridLayoutGroup", "Button", "Toggle", "ToggleGroup", "Slider"). Each reads its main fields;
// an unknown field is an error, so a misspelt "sizeDelat" fails the load. Registered once, when
// the first canvas code is linked in.
namespace UiComponentTypes {

void Register();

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
