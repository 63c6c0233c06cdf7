/*
 * Checks, for square and honeycomb layouts with and without an offset, that a grid sized by
 * `CoverFor` reaches past a toy rectangle centred on the origin. The size goes straight from
 * `CoverFor` into the constructor, and the cell rectangles are then walked row by row, from the
 * top row down, looking for gaps.
 */
#include <gtest/gtest.h>

#include "gameplay/PieceGrid.h"

namespace {

TEST(PieceGridTest, CellsCoverTheToyInEveryRowAndMeetEdgeToEdge) {
    const glm::vec2 size{4.4f, 3.9f};
    struct Case {
        BubbleLayout layout;
        glm::vec2 offset;
    };
    const Case cases[] = {{BubbleLayout::Grid, {0, 0}},
                          {BubbleLayout::Grid, {0.32f, -0.2f}},
                          {BubbleLayout::Hex, {0, 0}},
                          {BubbleLayout::Hex, {0.36f, 0.25f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        const float pitch = 0.64f;
        const glm::ivec2 cover = PieceGrid::CoverFor(c.layout, pitch, size, c.offset);
        const PieceGrid grid(c.layout, pitch, cover.x, cover.y, c.offset);
        // `CoverFor` packs rows into x and columns into y, so swapping them would build a
        // transposed grid.
        ASSERT_EQ(grid.Rows(), cover.x);
        EXPECT_GE(grid.CellRect(0, 0).max.y, 0.5f * size.y);
        EXPECT_LE(grid.CellRect(grid.Rows() - 1, 0).min.y, -0.5f * size.y);
        for (int r = 0; r < grid.Rows(); ++r) {
            // Each row spans the toy's width.
            EXPECT_LE(grid.CellRect(r, 0).min.x, -0.5f * size.x);
            EXPECT_GE(grid.CellRect(r, grid.Cols() - 1).max.x, 0.5f * size.x);
            for (int col = 0; col + 1 < grid.Cols(); ++col) {
                // Exact float equality: neighbours must arrive at the very same edge value, since
                // even a rounding error would leave a sliver between them.
                EXPECT_EQ(grid.CellRect(r, col).max.x, grid.CellRect(r, col + 1).min.x);
            }
            if (r + 1 < grid.Rows()) {
                EXPECT_EQ(grid.CellRect(r, 0).min.y, grid.CellRect(r + 1, 0).max.y);
            }
        }
        // A honeycomb's odd rows sit half a pitch over, and its rows closer together.
        const float shift = grid.CellCenter(1, 0).x - grid.CellCenter(0, 0).x;
        const float rise = grid.CellCenter(0, 0).y - grid.CellCenter(1, 0).y;
        EXPECT_NEAR(shift, c.layout == BubbleLayout::Hex ? 0.5f * pitch : 0.0f, 1e-5f);
        EXPECT_NEAR(rise, c.layout == BubbleLayout::Hex ? pitch * 0.8660254f : pitch, 1e-5f);
    }
}

}  // namespace
