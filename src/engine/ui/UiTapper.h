#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class RectTransform;
class Runtime;
class ScriptedPointer;

// Taps UI elements the way a finger would, for the autoplayer and tests: an element found by its
// path below a panel's root ("Content/Window/Play") or by the name of a selectable is tapped at
// the screen point of its centre through a scripted pointer, so the tap takes the real input path
// (Input, the raycaster, the event system). What a finger could not tap there is reported instead
// and nothing is queued: a missing or hidden element, a non-interactable one, one off the screen,
// and one covered by something else at that point.
class UiTapper {
public:
    enum class Outcome { Tapped, NotFound, Hidden, NotInteractable, OffScreen, Covered };
    struct Result {
        Outcome outcome = Outcome::NotFound;
        glm::vec2 screenPoint{0.0f};
        std::string message;  // what happened, naming the element
        explicit operator bool() const { return outcome == Outcome::Tapped; }
    };

    explicit UiTapper(ScriptedPointer& pointer) : m_pointer(pointer) {}

    Result TapPath(const GameObject& root, std::string_view path);
    // The first selectable (button, toggle, slider) whose object has this name; an active one is
    // taken before an inactive one.
    Result TapSelectable(Runtime& runtime, std::string_view name);
    Result Tap(RectTransform& element);

    // Whether a tap at the element's centre would reach it, without tapping.
    static Result Check(RectTransform& element);

private:
    ScriptedPointer& m_pointer;
};

}  // namespace Engine
