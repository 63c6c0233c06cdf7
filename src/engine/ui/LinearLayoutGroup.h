#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in a row (horizontal) or a column (vertical, top to bottom) with `spacing` between
// them; the whole run is aligned in the padded area by the child alignment, and each child on the
// other axis too. Controlling a child's size on the run's axis shares the area out evenly between
// the children; on the other axis it fills the area.
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    bool ChildControlWidth() const { return m_controlWidth; }
    bool ChildControlHeight() const { return m_controlHeight; }
    void SetChildControlSize(bool width, bool height) {
        m_controlWidth = width;
        m_controlHeight = height;
    }
    bool ReverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool on) { m_reverse = on; }

    // Reads padding, childAlignment, spacing, childControlWidth, childControlHeight and
    // reverseArrangement from a data template.
    void Read(JsonReader& reader);

protected:
    explicit LinearLayoutGroup(bool vertical) : m_vertical(vertical) {}
    void Arrange(const std::vector<RectTransform*>& children, const UiRect& area) override;

private:
    bool m_vertical;
    float m_spacing = 0.0f;
    bool m_controlWidth = false;
    bool m_controlHeight = false;
    bool m_reverse = false;
};

}  // namespace Engine
