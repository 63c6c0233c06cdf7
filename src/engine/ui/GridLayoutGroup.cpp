/*
 * Works out a grid's columns and rows from the child count and the area's width, then places equal
 * cells from the top-left of the aligned block. GridSize does the counting and depends on nothing
 * but its arguments and the settings, so Arrange and outside callers get the same answer.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonReader.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    m_constraint = constraint;
    m_constraintCount = std::max(count, 1);
}

glm::ivec2 GridLayoutGroup::GridSize(int childCount, float areaWidth) const {
    if (childCount <= 0) return {0, 0};
    int columns = 1;
    switch (m_constraint) {
        case Constraint::FixedColumnCount:
            columns = m_constraintCount;
            break;
        case Constraint::FixedRowCount:
            // Rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            columns = (childCount + m_constraintCount - 1) / m_constraintCount;
            break;
        case Constraint::Flexible: {
            const float step = m_cellSize.x + m_spacing.x;
            // n cells have n - 1 gaps, so one spacing is added to the width before dividing: 320
            // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps a
            // rounding error from losing a column that just fits.
            columns = step > 0 ? static_cast<int>(std::floor((areaWidth + m_spacing.x) / step + 1e-4f))
                               : childCount;
            break;
        }
    }
    // One column remains even when the area is narrower than a cell, and unused columns are not
    // counted, so the block is aligned by the cells it really has.
    columns = std::clamp(columns, 1, childCount);
    return {columns, (childCount + columns - 1) / columns};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, const UiRect& area) {
    const glm::ivec2 grid = GridSize(static_cast<int>(children.size()), area.width);
    const glm::vec2 block{grid.x * m_cellSize.x + (grid.x - 1) * m_spacing.x,
                          grid.y * m_cellSize.y + (grid.y - 1) * m_spacing.y};
    const glm::vec2 align = AlignmentFactors(ChildAlignment());
    const float left = area.x + (area.width - block.x) * align.x;
    // Y grows upwards. With an area 300 high, a block of 210 and a factor of 0.5, the top lies 45
    // below the area's top.
    const float top = area.y + area.height - (area.height - block.y) * (1.0f - align.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % grid.x;
        const int row = static_cast<int>(i) / grid.x;
        const glm::vec2 min{left + column * (m_cellSize.x + m_spacing.x),
                            top - row * (m_cellSize.y + m_spacing.y) - m_cellSize.y};
        Place(*children[i], min, m_cellSize);
    }
}

void GridLayoutGroup::Read(JsonReader& reader) {
    ReadLayout(reader);
    m_cellSize = reader.Get("cellSize", m_cellSize);
    m_spacing = reader.Get("spacing", m_spacing);
    if (auto constraint = reader.Optional("constraint")) {
        m_constraint = constraint->Enum<Constraint>({{"Flexible", Constraint::Flexible},
                                                     {"FixedColumnCount", Constraint::FixedColumnCount},
                                                     {"FixedRowCount", Constraint::FixedRowCount}});
    }
    if (auto count = reader.Optional("constraintCount")) {
        // A template's count below 1 is reported, whereas SetConstraint raises it to 1.
        if (count->Int() < 1) count->Fail("a count of at least 1");
        m_constraintCount = count->Int();
    }
}

}  // namespace Engine
