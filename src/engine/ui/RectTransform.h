#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;
class JsonReader;
class Transform;

// The rectangle of a UI object, placed relative to its parent's rectangle: added next to the
// object's Transform, whose local position it then drives, so every UI element has a real world
// position (pixels under an overlay canvas, a point on the canvas plane under a camera canvas).
//
// The anchors are fractions of the parent rectangle (min = max pins a point, min != max stretches).
// anchoredPosition is the pivot's offset from the anchor point (the anchors' rectangle lerped by
// the pivot); sizeDelta is how much bigger than the anchors' rectangle this one is. With no parent
// rect (a root, or a parent without a RectTransform) the parent rectangle is the empty one at the
// parent's origin, so anchoredPosition is the local position.
//
// Resolution is lazy and cheap: every query re-checks its parent's rectangle, and the UI system
// resolves every canvas top-down once a frame before drawing. Moving the object's Transform
// directly (a position tween) is taken back into anchoredPosition on the next resolution; the
// local z is never touched.
class RectTransform final : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);
    // A new object in the current runtime with a RectTransform, under `parent`.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);
    static RectTransform& Create(std::string name, RectTransform& parent);

    const glm::vec2& AnchorMin() const { return m_anchorMin; }
    const glm::vec2& AnchorMax() const { return m_anchorMax; }
    const glm::vec2& Pivot() const { return m_pivot; }
    // Reflects a direct move of the Transform at once.
    glm::vec2 AnchoredPosition() const;
    const glm::vec2& SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);

    // The lower-left and upper-right corners' offsets from their anchors. Setting one keeps the
    // other corner where it is.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }
    glm::vec2 OffsetMax() const { return AnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }
    void SetOffsetMin(const glm::vec2& v);
    void SetOffsetMax(const glm::vec2& v);

    // Pins to one point of the parent (both anchors there) with this size and offset.
    void SetPointAnchored(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = {0, 0});
    // Fills the parent, inset by the offsets (left/bottom in min, right/top in max, outward positive).
    void SetStretched(const glm::vec2& offsetMin = {0, 0}, const glm::vec2& offsetMax = {0, 0});
    // Sets sizeDelta so that the resolved size is `size` with the current anchors.
    void SetSize(const glm::vec2& size);

    // The resolved rectangle in this object's local space: its pivot is the origin.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // World positions of the rectangle's corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    glm::vec3 WorldCenter() const;

    // The parent's RectTransform, if the parent has one.
    RectTransform* ParentRect() const;
    // The outermost active canvas above or on this object; null outside any canvas.
    Canvas* RootCanvas() const;

    // Where a screen pixel falls on this rectangle's plane, in local space; false when the point's
    // ray misses the plane (edge-on, or the plane behind the camera of a camera canvas).
    bool ScreenPointToLocalPoint(const glm::vec2& screenPixel, glm::vec2& local) const;
    bool ContainsScreenPoint(const glm::vec2& screenPixel) const;
    // The screen pixel the rectangle's centre is drawn at; none outside a canvas.
    std::optional<glm::vec2> ScreenCenter() const;

    // Reads anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta from a data template.
    void Read(JsonReader& reader);

    // Resolves against a known parent rectangle: the UI system's top-down pass.
    void ResolveWith(const UiRect& parentRect, bool hasParentRect) const;

protected:
    void OnEnabled() override;

private:
    friend class Canvas;
    friend class LayoutGroup;
    friend class UiSystem;

    void Resolve() const;
    // Takes a direct move of the Transform's local x-y into anchoredPosition.
    void AdoptTransformMove() const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    mutable glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};

    // Set by a root canvas on its own object: the canvas places the Transform and sizes the rect.
    Handle<Canvas> m_drivingCanvas;

    mutable UiRect m_rect;
    mutable bool m_wrote = false;  // m_writtenLocal holds what this last gave the Transform
    mutable glm::vec2 m_writtenLocal{0.0f};
};

}  // namespace Engine
