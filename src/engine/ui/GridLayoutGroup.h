#pragma once

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in cells of one size, filled row by row from the top-left. The column count is what
// fits the padded width (Flexible), or fixed: a fixed row count gives as many columns as needed
// to keep to that many rows. The block of cells is aligned in the padded area. Every child is
// sized to the cell.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const glm::vec2& CellSize() const { return m_cellSize; }
    void SetCellSize(const glm::vec2& size) { m_cellSize = size; }
    const glm::vec2& Spacing() const { return m_spacing; }
    void SetSpacing(const glm::vec2& spacing) { m_spacing = spacing; }
    Constraint GetConstraint() const { return m_constraint; }
    int ConstraintCount() const { return m_constraintCount; }
    // The count is at least 1.
    void SetConstraint(Constraint constraint, int count = 1);

    // Columns and rows `childCount` children take in a padded area `areaWidth` wide.
    glm::ivec2 GridSize(int childCount, float areaWidth) const;

    // Reads padding, childAlignment, cellSize, spacing, constraint and constraintCount from a data
    // template.
    void Read(JsonReader& reader);

protected:
    void Arrange(const std::vector<RectTransform*>& children, const UiRect& area) override;

private:
    glm::vec2 m_cellSize{100.0f, 100.0f};
    glm::vec2 m_spacing{0.0f};
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace Engine
