#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

class GameObject;

// The primary pointer as the event system sees it, handed to every pointer handler. Objects are
// handles: a handler may destroy anything, and the next reader finds it gone rather than freed.
struct PointerEventData {
    std::int64_t pointerId = 0;
    // The mouse hovers between presses; a finger is only there while it is down.
    bool isMouse = false;
    // Screen pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};

    // The top-most hit under the pointer this frame, and the one under the press.
    RaycastResult currentRaycast;
    RaycastResult pressRaycast;

    // The object the pointer is over (the top-most hit's object), none when over no UI.
    Handle<GameObject> hovered;
    // The object that took the press: the first one up from the hit with a down handler, or else
    // the one with a click handler. Up goes here.
    Handle<GameObject> pressed;
    // The first object up from the press hit with a click handler; it is clicked when the pointer
    // goes up over the same object.
    Handle<GameObject> clickTarget;
    // The first object up from the press hit with a drag handler.
    Handle<GameObject> dragTarget;

    bool isPressed = false;
    // Moved past the drag threshold with a drag target; a drag cancels the click.
    bool dragging = false;
    bool eligibleForClick = false;
};

// What UI components implement to hear the pointer. The event system finds a handler by walking up
// from the hit graphic's object to the first object with an active, enabled component implementing
// the interface, and calls every such component on that object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Enter and exit go to every object on the path from the hovered object up to the root, so a
// button hears them when the pointer is over its label.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    // Every frame the pointer moves while dragging, the first time right after OnBeginDrag.
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

}  // namespace Engine
