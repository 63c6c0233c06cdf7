/*
 * Lays children out by moving a cursor along the run's axis, with one routine serving rows and
 * columns through axis indices. It first totals the run's length, uses that to find where the run
 * starts, then hands each child's corner and size to Place.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/assets/JsonReader.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LinearLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const UiRect& area) {
    const int axis = m_vertical ? 1 : 0;
    const int cross = 1 - axis;
    const bool controlMain = m_vertical ? m_controlHeight : m_controlWidth;
    const bool controlCross = m_vertical ? m_controlWidth : m_controlHeight;
    const glm::vec2 areaSize = area.Size();
    const auto n = static_cast<float>(children.size());
    // Needs at least one child, which ApplyLayoutIn ensures. Three children with spacing 10 in 320
    // units get (320 - 20) / 3 = 100 each.
    const float shared = (areaSize[axis] - m_spacing * (n - 1.0f)) / n;

    float total = m_spacing * (n - 1.0f);
    for (const RectTransform* child : children) total += controlMain ? shared : ChildSize(*child)[axis];

    // The y factor counts from the bottom but a column starts at its top, hence 1 - align.y: a run
    // of 60 in a height of 100 at 0.5 starts 20 below the top.
    const glm::vec2 align = AlignmentFactors(ChildAlignment());
    // Along the run: x grows to the right, a column grows downwards from its top.
    float cursor = m_vertical ? area.y + area.height - (areaSize.y - total) * (1.0f - align.y)
                              : area.x + (areaSize.x - total) * align.x;
    for (std::size_t k = 0; k < children.size(); ++k) {
        RectTransform& child = *children[m_reverse ? children.size() - 1 - k : k];
        glm::vec2 size = ChildSize(child);
        if (controlMain) size[axis] = shared;
        if (controlCross) size[cross] = areaSize[cross];
        glm::vec2 min;
        // A child filling the cross axis leaves no slack, so alignment then has no effect.
        min[cross] = area.Min()[cross] + (areaSize[cross] - size[cross]) * align[cross];
        if (m_vertical) {
            min.y = cursor - size.y;
            cursor -= size.y + m_spacing;
        } else {
            min.x = cursor;
            cursor += size.x + m_spacing;
        }
        Place(child, min, size);
    }
}

void LinearLayoutGroup::Read(JsonReader& reader) {
    ReadLayout(reader);
    m_spacing = reader.Get("spacing", m_spacing);
    m_controlWidth = reader.Get("childControlWidth", m_controlWidth);
    m_controlHeight = reader.Get("childControlHeight", m_controlHeight);
    m_reverse = reader.Get("reverseArrangement", m_reverse);
}

}  // namespace Engine
