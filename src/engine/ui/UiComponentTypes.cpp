/*
 * Registers the UI component types, and the two animation players, under the names that data
 * templates use, each with the list of fields it accepts. The helpers serve the reading of such
 * data: CheckFields and CheckKeys report keys that nobody expects, ReadAlignment maps names to
 * values, and FindRelative follows a path from one object to another. Register has to run before a
 * template that names one of these types can be read.
 */
#include "engine/ui/UiComponentTypes.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::UiComponentTypes {

// Reports each key of a component's data that is not in its list, so that a misspelt field is not
// silently ignored. The type name serves only the message.
void CheckFields(const JsonReader& reader, const std::vector<std::string>& fields,
                 std::string_view typeName) {
    for (const std::string& key : reader.Keys()) {
        // These two keys are accepted for every type, so the lists in Register leave them out.
        if (key == "type" || key == "enabled") continue;
        if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
            reader.Field(key).Error("unknown field of a " + std::string(typeName));
        }
    }
}

// A new Alignment value has to be added to this table before data can name it.
Alignment ReadAlignment(const JsonReader& reader) {
    return reader.Enum<Alignment>({{"UpperLeft", Alignment::UpperLeft},
                                   {"UpperCenter", Alignment::UpperCenter},
                                   {"UpperRight", Alignment::UpperRight},
                                   {"MiddleLeft", Alignment::MiddleLeft},
                                   {"MiddleCenter", Alignment::MiddleCenter},
                                   {"MiddleRight", Alignment::MiddleRight},
                                   {"LowerLeft", Alignment::LowerLeft},
                                   {"LowerCenter", Alignment::LowerCenter},
                                   {"LowerRight", Alignment::LowerRight}});
}

// Like CheckFields, but with no exempt keys: "type" or "enabled" is an error here unless the
// caller lists it.
void CheckKeys(const JsonReader& reader, std::initializer_list<std::string_view> known) {
    for (const std::string& key : reader.Keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            reader.Field(key).Error("unknown field");
    }
}

// Leading ".." steps climb the parents and Transform::Find gets what remains: "../../Panel/Label"
// climbs two levels, then looks for "Panel/Label" there. Climbing past a root gives null.
Transform* FindRelative(const Transform& from, std::string_view path) {
    const Transform* at = &from;
    // Only steps at the front are handled, and a name that merely starts with two dots, such as
    // "..x", is not taken as one.
    while (path == ".." || path.starts_with("../")) {
        at = at->Parent();
        if (!at) return nullptr;
        // A step with more after it loses its slash as well (3 characters); a final ".." has only
        // 2 to remove.
        path.remove_prefix(path.size() > 2 ? 3 : 2);
    }
    // An empty path means the object reached so far: the starting one for "", its parent for ".."
    // or "../". The cast is needed because the walk is const while the result is not.
    if (path.empty()) return const_cast<Transform*>(at);
    return at->Find(path);
}

void Register() {
    static std::once_flag once;
    // Callers arriving during the first run wait for it to finish, so each returns with all the
    // types registered.
    std::call_once(once, [] {
        // Keep each list in step with the type's Read: CheckFields reports a key missing from the
        // list it is given, even one that Read would handle.
        Add<RectTransform>("RectTransform",
                           {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"});
        Add<Canvas>("Canvas", {"renderMode", "planeDistance", "sortingOrder", "referenceResolution",
                               "matchWidthOrHeight"});
        Add<CanvasGroup>("CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
        Add<Image>("Image", {"color", "raycastTarget", "sprite", "spriteSize", "spriteBorder",
                             "pixelsPerUnit", "imageType", "preserveAspect", "fillAmount", "fillOrigin"});
        Add<Text>("Text", {"color", "raycastTarget", "text", "fontSize", "bold", "alignment", "wrap",
                           "lineSpacing", "outline", "shadow"});
        Add<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                   {"padding", "childAlignment", "spacing", "childControlWidth",
                                    "childControlHeight", "reverseArrangement"});
        Add<VerticalLayoutGroup>("VerticalLayoutGroup",
                                 {"padding", "childAlignment", "spacing", "childControlWidth",
                                  "childControlHeight", "reverseArrangement"});
        Add<GridLayoutGroup>("GridLayoutGroup", {"padding", "childAlignment", "cellSize", "spacing",
                                                 "constraint", "constraintCount"});
        // Button, Toggle and Slider each repeat the four fields of ReadSelectable, because a list
        // takes nothing from a base class; a field added there belongs in all three.
        Add<Button>("Button", {"interactable", "transition", "targetGraphic", "colors"});
        Add<Toggle>("Toggle",
                    {"interactable", "transition", "targetGraphic", "colors", "isOn", "checkmark", "group"});
        Add<ToggleGroup>("ToggleGroup", {"allowSwitchOff"});
        // The clip player and the animator that UI layouts carry next to their widgets.
        Add<Animation>("Animation", {"clips", "defaultClip", "playAutomatically"});
        Add<Animator>("Animator", {"controller", "speed", "unscaledTime"});
        Add<Slider>("Slider", {"interactable", "transition", "targetGraphic", "colors", "minValue",
                               "maxValue", "value", "wholeNumbers", "direction", "fillRect", "handleRect"});
    });
}

}  // namespace Engine::UiComponentTypes
