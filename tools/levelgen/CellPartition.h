#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Outline2D.h"
#include "gameplay/PieceGrid.h"

namespace LevelGen {

// The toy as the grid sees it: how much of each cell lies on the toy, and how long a stretch of
// cut each pair of cells would share.
class CellMap {
public:
    CellMap(const Engine::Outline2D& toy, const PieceGrid& grid);

    const PieceGrid& Grid() const { return m_grid; }
    int Count() const { return m_grid.Rows() * m_grid.Cols(); }
    int Row(int cell) const { return cell / m_grid.Cols(); }
    int Col(int cell) const { return cell % m_grid.Cols(); }
    // Share of the cell's area on the toy, 0..1.
    float Fill(int cell) const { return m_fill[static_cast<std::size_t>(cell)]; }
    bool OnToy(int cell) const { return m_fill[static_cast<std::size_t>(cell)] > 1e-6f; }
    // Cells sharing a stretch of cut at least `minLength` long.
    std::vector<int> Neighbours(int cell, float minLength) const;
    float Shared(int a, int b) const {
        return m_shared[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }

private:
    PieceGrid m_grid;
    std::vector<float> m_fill;
    std::vector<std::vector<float>> m_shared;
};

// Cuts the toy's cells into `pieces` joined-up pieces of about the same area, by growing them from
// seeds set far apart; the smallest piece grows first, into the cell it touches most. The rows of
// letters a level description takes; none when the toy has too few cells.
// Cells mostly off the toy go with the cell they hang from, and cells jutting out of one piece
// into another are handed over, and cells are moved across borders while that shortens the cut,
// so the pieces come out chunky with straight cuts.
std::optional<std::vector<std::string>> Partition(const CellMap& cells, int pieces, std::uint32_t seed);

// The cut between the pieces of `rows`, in pitches.
float CutLength(const CellMap& cells, const std::vector<std::string>& rows);

}  // namespace LevelGen
