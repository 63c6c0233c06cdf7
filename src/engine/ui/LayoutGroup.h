#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class JsonReader;
class RectTransform;

struct UiPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active children of its object (those with a RectTransform, in sibling order) inside
// its rectangle minus the padding. The UI system applies every enabled group top-down before
// drawing; ApplyLayout does it now. A placed child is pinned to the group's top-left corner
// (both anchors there) and keeps its pivot; its size stays its own unless the group sets it.
class LayoutGroup : public Component {
public:
    const UiPadding& Padding() const { return m_padding; }
    void SetPadding(const UiPadding& padding) { m_padding = padding; }
    Alignment ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(Alignment alignment) { m_childAlignment = alignment; }

    void ApplyLayout();

protected:
    // Reads padding (one number, or [left, right, top, bottom]) and childAlignment.
    void ReadLayout(JsonReader& reader);
    // Places `children` inside `area` (the padded rectangle, in this object's local space).
    virtual void Arrange(const std::vector<RectTransform*>& children, const UiRect& area) = 0;
    // Puts a child's rectangle with its bottom-left at `min` (this object's local space), sized `size`.
    void Place(RectTransform& child, glm::vec2 min, glm::vec2 size) const;
    // A child's size with its own anchors and sizeDelta in this group's rectangle.
    glm::vec2 ChildSize(const RectTransform& child) const;

private:
    friend class UiSystem;
    // Lays out in this object's rectangle, already resolved.
    void ApplyLayoutIn(const UiRect& rect);

    UiPadding m_padding;
    Alignment m_childAlignment = Alignment::UpperLeft;
    UiRect m_rect;
    std::vector<RectTransform*> m_children;  // scratch for one ApplyLayout, kept for its storage
};

}  // namespace Engine
