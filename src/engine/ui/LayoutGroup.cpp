/*
 * Collects the children to lay out and turns the rectangles chosen for them into anchors, size and
 * position on their RectTransforms. ApplyLayoutIn stores the group's rectangle in m_rect and then
 * calls the subclass's Arrange, which measures with ChildSize and positions with Place; both read
 * m_rect, so they only make sense during that call.
 */
#include "engine/ui/LayoutGroup.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Engine {

void LayoutGroup::ApplyLayout() {
    ApplyLayoutIn(RectTransform::Of(GetGameObject()).Rect());
}

void LayoutGroup::ApplyLayoutIn(const UiRect& rect) {
    m_rect = rect;
    const UiRect area{m_rect.x + m_padding.left, m_rect.y + m_padding.bottom,
                      m_rect.width - m_padding.left - m_padding.right,
                      m_rect.height - m_padding.top - m_padding.bottom};
    m_children.clear();
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const GameObject& child = t.GetChild(i)->GetGameObject();
        if (!child.ActiveSelf()) continue;
        if (auto* rect = child.GetComponent<RectTransform>()) m_children.push_back(rect);
    }
    if (!m_children.empty()) Arrange(m_children, area);
    m_children.clear();
}

glm::vec2 LayoutGroup::ChildSize(const RectTransform& child) const {
    return m_rect.Size() * (child.m_anchorMax - child.m_anchorMin) + child.m_sizeDelta;
}

// Converts a bottom-left corner into an offset from the group's top-left. In a 200x100 group
// centred on its pivot, min (-90, 20), size (40, 20) and pivot 0.5 give an anchoredPosition of
// (30, -20).
void LayoutGroup::Place(RectTransform& child, glm::vec2 min, glm::vec2 size) const {
    // Takes in a pending Transform move before the position is overwritten; otherwise ResolveWith
    // would add it to the new one.
    child.AdoptTransformMove();
    const glm::vec2 topLeft{m_rect.x, m_rect.y + m_rect.height};
    child.m_anchorMin = child.m_anchorMax = glm::vec2(0.0f, 1.0f);
    child.m_sizeDelta = size;
    child.m_anchoredPosition = min + child.m_pivot * size - topLeft;
    child.ResolveWith(m_rect, true);
}

void LayoutGroup::ReadLayout(JsonReader& reader) {
    if (auto padding = reader.Optional("padding")) {
        if (padding->Json().is_number()) {
            const float p = padding->Float();
            m_padding = {p, p, p, p};
        } else {
            const glm::vec4 p = padding->Vec4();
            m_padding = {p.x, p.y, p.z, p.w};
        }
    }
    if (auto alignment = reader.Optional("childAlignment")) {
        m_childAlignment = UiComponentTypes::ReadAlignment(*alignment);
    }
}

}  // namespace Engine
