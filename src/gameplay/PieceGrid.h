#pragma once

#include <glm/glm.hpp>

#include "engine/render/Outline2D.h"

// How bubbles are set out on a toy: in square rows, or in rows that alternate by half a pitch
// (a honeycomb), the rows then sitting closer together.
enum class BubbleLayout { Grid, Hex };

// The cells a toy is cut along: one bubble's worth of toy each, in rows (row 0 at the top),
// centred on the toy's centre moved by `offset` (which lets the rows of bubbles sit best in the
// shape). In a honeycomb every odd row is shifted right by half a pitch.
class PieceGrid {
public:
    PieceGrid(BubbleLayout layout, float pitch, int rows, int cols, glm::vec2 offset = glm::vec2(0.0f));

    // Rows and columns (x = rows, y = cols) whose cells, centred on `offset`, cover a toy of
    // `size` centred on the origin, in every row, with a little room to spare at the edges.
    static glm::ivec2 CoverFor(BubbleLayout layout, float pitch, glm::vec2 size,
                               glm::vec2 offset = glm::vec2(0.0f));

    BubbleLayout Layout() const { return m_layout; }
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    float Pitch() const { return m_pitch; }
    glm::vec2 Offset() const { return m_offset; }
    float RowHeight() const;

    Engine::Bounds2D CellRect(int row, int col) const;
    glm::vec2 CellCenter(int row, int col) const { return CellRect(row, col).Center(); }
    // Everything the cells cover.
    Engine::Bounds2D Bounds() const;

private:
    BubbleLayout m_layout;
    float m_pitch;
    glm::vec2 m_offset;
    int m_rows;
    int m_cols;
};
