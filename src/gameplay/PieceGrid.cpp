#include "gameplay/PieceGrid.h"

#include <cmath>

namespace {

// So that a toy's straight side never lies exactly on the grid's outer line.
constexpr float kEdgeRoom = 0.02f;

}  // namespace

PieceGrid::PieceGrid(BubbleLayout layout, float pitch, int rows, int cols, glm::vec2 offset)
    : m_layout(layout), m_pitch(pitch), m_offset(offset), m_rows(rows), m_cols(cols) {}

float PieceGrid::RowHeight() const {
    return m_layout == BubbleLayout::Hex ? m_pitch * 0.8660254f : m_pitch;
}

glm::ivec2 PieceGrid::CoverFor(BubbleLayout layout, float pitch, glm::vec2 size, glm::vec2 offset) {
    const float rowHeight = layout == BubbleLayout::Hex ? pitch * 0.8660254f : pitch;
    // A honeycomb's shifted rows leave half a pitch bare at one end or the other.
    const float width =
        size.x + 2.0f * std::abs(offset.x) + kEdgeRoom + (layout == BubbleLayout::Hex ? 0.5f * pitch : 0.0f);
    const int cols = static_cast<int>(std::ceil(width / pitch));
    const int rows =
        static_cast<int>(std::ceil((size.y + 2.0f * std::abs(offset.y) + kEdgeRoom) / rowHeight));
    return {rows, cols};
}

Engine::Bounds2D PieceGrid::Bounds() const {
    const float width =
        static_cast<float>(m_cols) * m_pitch + (m_layout == BubbleLayout::Hex ? 0.5f * m_pitch : 0.0f);
    const float height = static_cast<float>(m_rows) * RowHeight();
    return {m_offset + glm::vec2(-0.5f * width, -0.5f * height),
            m_offset + glm::vec2(0.5f * width, 0.5f * height)};
}

Engine::Bounds2D PieceGrid::CellRect(int row, int col) const {
    const Engine::Bounds2D all = Bounds();
    const float shift = (m_layout == BubbleLayout::Hex && row % 2 == 1) ? 0.5f * m_pitch : 0.0f;
    // Each edge from its own index, so neighbouring cells meet on exactly the same line.
    const float x0 = all.min.x + shift + static_cast<float>(col) * m_pitch;
    const float x1 = all.min.x + shift + static_cast<float>(col + 1) * m_pitch;
    const float y1 = all.max.y - static_cast<float>(row) * RowHeight();
    const float y0 = all.max.y - static_cast<float>(row + 1) * RowHeight();
    return {{x0, y0}, {x1, y1}};
}
