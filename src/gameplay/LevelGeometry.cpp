#include "gameplay/LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/AssetError.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/PieceGrid.h"
#include "gameplay/PolygonOps.h"
#include "gameplay/ToyShapes.h"

using Engine::Bounds2D;
using Engine::Outline2D;

namespace {

// Cells marked "." may touch the toy by less than this (a rounding sliver); lettered cells must
// hold more than kOnToy of it.
constexpr float kOffToy = 1e-5f;
constexpr float kOnToy = 1e-9f;

// A cut corner's curve, in steps per quarter turn; corners turning less (the points of the toy's
// own curves) stay as they are.
constexpr int kCornerSegments = 4;
constexpr float kSharpTurn = 25.0f;
// Where a cut meets the toy's edge at a sharp angle, or runs close along it, the piece would end
// in a horn or a flange too thin to mould: it is trimmed back to where it is this wide (pitches),
// or a little less where that would take a dome's room.
constexpr float kTipWidth = 0.5f;
constexpr float kMaxTipDegrees = 50.0f;
// A piece thinner than kSpikeWidth cells for further than kMaxSpike cells ends in a spike (as the
// level content check judges it, with some margin).
constexpr float kSpikeWidth = 0.4f;
constexpr float kMaxSpike = 0.25f;

// Does not return, so the code after a failed check may rely on it having held; Clip dereferences
// its optional on that ground.
[[noreturn]] void Fail(const std::string& location, const std::string& detail) {
    throw Engine::AssetError("", location, detail);
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// Rows count from 0 at the top, matching the index in the file's "pieces" array.
std::string RowField(int row) {
    return "pieces[" + std::to_string(row) + "]";
}

// Takes the index from 0, not the piece number: 0 gives 'A', 25 gives 'Z'. The map check lets in
// only A-Z, which keeps the index in that range.
char Letter(int piece) {
    return static_cast<char>('A' + piece);
}

// Gives a list because a dip in the toy's edge can split what lies in one rectangle into several
// outlines. For a run of cells, col is the run's first column and is used only in the message.
std::vector<Outline2D> Clip(const Outline2D& toy, const Bounds2D& rect, int row, int col) {
    auto parts = PolygonOps::ClipToRect(toy, rect);
    if (!parts) {
        Fail(RowField(row), "the toy's outline runs along the edge of the cell in column " +
                                std::to_string(col) + "; move or resize the outline a little");
    }
    return *parts;
}

// An empty list adds up to 0, which is how a cell wholly off the toy reads in Cut's cell check.
float AreaOf(const std::vector<Outline2D>& parts) {
    float area = 0;
    for (const Outline2D& p : parts) area += p.Area();
    return area;
}

// Points win over a library shape when both are set. They are centred by their bounding box, not
// their centroid: points spanning x from 0 to 2 are moved left by 1 however the area is spread.
Outline2D ToyOutline(const LevelDescription& d) {
    Outline2D toy;
    if (!d.Points().empty()) {
        toy = Outline2D(d.Points()).Normalized();
        // The level's root stands at the toy's centre.
        toy = toy.Translated(-toy.Bounds().Center());
    } else {
        toy = ToyShapes::Make(d.Shape(), d.Size());
    }
    // The point count is tested first, so the later tests see at least a triangle. Writing the
    // area test as !(area > 0) rejects a NaN area as well as zero.
    if (toy.Size() < 3 || !(toy.Area() > 0) || !toy.IsSimple()) {
        Fail("outline", "must be a simple closed shape (no edge crossing another) enclosing some area");
    }
    const glm::vec2 size = toy.Bounds().Size();
    // The 1e-4 of slack keeps an outline drawn at exactly the largest size from being refused over
    // float rounding.
    if (size.x > LevelLayout::kMaxToyWidth + 1e-4f || size.y > LevelLayout::kMaxToyHeight + 1e-4f) {
        Fail("outline", "the toy is " + Number(size.x) + " x " + Number(size.y) + "; it must fit within " +
                            Number(LevelLayout::kMaxToyWidth) + " x " + Number(LevelLayout::kMaxToyHeight));
    }
    return toy;
}

}  // namespace

int LevelPiece::BubbleCount() const {
    int count = 0;
    for (const LevelPart& part : parts)
        count += static_cast<int>(part.bubbles.size() + part.smallBubbles.size());
    return count;
}

int LevelGeometry::BubbleCount() const {
    int count = 0;
    for (const LevelPiece& piece : pieces) count += piece.BubbleCount();
    return count;
}

// The boxes bound the clipped outlines, not the cells they came from, so a part at a curved edge
// of the toy can have a smaller box than its run of cells.
std::vector<Bounds2D> LevelGeometry::ZoneBoxes() const {
    std::vector<Bounds2D> boxes;
    for (const LevelPiece& piece : pieces) {
        for (const LevelPart& part : piece.parts) boxes.push_back(part.outline.Bounds());
    }
    return boxes;
}

float LevelGeometry::BubbleClearance(float radius) {
    using namespace LevelLayout;
    // The same depth call with the same plate constants as in MinPitch, so the distance to the
    // edge and the distance between domes assume the same size of hole.
    const float lip =
        Engine::MeshFactory::HoleSeatDepth(kPlateThickness, kPlateBevel, kPlateBevelSegments, radius);
    // The plate's faces sit a bevel inside its edge, and a hole's mouth keeps a thin web from it.
    return kPlateBevel + 1.05f * (radius + lip) + 0.015f;
}

// A pitch of 0.62 gives a radius of 0.155.
float LevelGeometry::CornerRadius(float pitch) {
    // A quarter of a cell: round enough to read as moulded, small enough that the dome of a cell
    // in a corner, half a cell in from both edges, keeps its room.
    return 0.25f * pitch;
}

// A stretch of cut stands in the shared lists of both pieces beside it, hence the half: two pieces
// joined by a cut of 1.2 add up to 2.4 and give 1.2. A piece's entry for itself is 0 and adds
// nothing.
float LevelGeometry::CutLength() const {
    float length = 0;
    for (const LevelPiece& piece : pieces) {
        for (float s : piece.shared) length += s;
    }
    return 0.5f * length;
}

std::vector<LevelGeometry::Narrowness> LevelGeometry::NarrowParts(
    float width, const std::optional<Bounds2D>& within) const {
    const float r = 0.5f * width;
    const float h = width / 8.0f;
    Bounds2D box = toy.Bounds();
    if (within) box = {glm::max(box.min, within->min), glm::min(box.max, within->max)};
    if (box.Empty()) return std::vector<Narrowness>(pieces.size());
    const int nx = static_cast<int>(std::ceil(box.Size().x / h)) + 1;
    const int ny = static_cast<int>(std::ceil(box.Size().y / h)) + 1;
    const int reach = static_cast<int>(std::ceil(r / h)) + 2;
    auto at = [&](int x, int y) {
        return box.min + glm::vec2((static_cast<float>(x) + 0.5f) * h, (static_cast<float>(y) + 0.5f) * h);
    };
    auto index = [&](int x, int y) { return static_cast<std::size_t>(y * nx + x); };
    // Marks the samples of `shape` (within its bounds) that a disc of radius r lying wholly inside
    // it covers; `inside` gets the samples inside the shape.
    auto opening = [&](const Outline2D& shape, std::vector<char>& inside, std::vector<char>& covered) {
        inside.assign(static_cast<std::size_t>(nx * ny), 0);
        covered.assign(static_cast<std::size_t>(nx * ny), 0);
        const Bounds2D b = shape.Bounds();
        const int x0 = std::max(0, static_cast<int>(std::floor((b.min.x - box.min.x) / h)));
        const int y0 = std::max(0, static_cast<int>(std::floor((b.min.y - box.min.y) / h)));
        const int x1 = std::min(nx - 1, static_cast<int>(std::ceil((b.max.x - box.min.x) / h)));
        const int y1 = std::min(ny - 1, static_cast<int>(std::ceil((b.max.y - box.min.y) / h)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p = at(x, y);
                if (!shape.Contains(p)) continue;
                inside[index(x, y)] = 1;
                const float room = PolygonOps::DistanceToBoundary(shape, p);
                if (room < r) continue;
                // The disc as big as fits here, so it reaches the edge though no sample lies
                // exactly r from it; bigger discs further in cover the rest.
                const float disc = std::min(room, r + 2.0f * h);
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= nx || qy >= ny) continue;
                        if (static_cast<float>(dx * dx + dy * dy) * h * h > disc * disc) continue;
                        covered[index(qx, qy)] = 1;
                    }
                }
            }
        }
    };
    std::vector<char> toyInside, toyCovered;
    opening(toy, toyInside, toyCovered);
    std::vector<Narrowness> narrow;
    std::vector<char> inside, covered;
    std::vector<float> far;
    for (const LevelPiece& piece : pieces) {
        opening(piece.outline, inside, covered);
        Narrowness n;
        // How far each sample lies from where the piece is wide (a chamfer distance, good to a few
        // percent; straight across, so a neck thinner than a sample step does not cut it off).
        far.assign(covered.size(), std::numeric_limits<float>::infinity());
        for (std::size_t i = 0; i < covered.size(); ++i) {
            if (inside[i] && covered[i]) far[i] = 0;
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (int pass = 0; pass < 2; ++pass) {
                const int step = pass == 0 ? 1 : -1;
                for (int y = pass == 0 ? 0 : ny - 1; y >= 0 && y < ny; y += step) {
                    for (int x = pass == 0 ? 0 : nx - 1; x >= 0 && x < nx; x += step) {
                        const std::size_t i = index(x, y);
                        for (const glm::ivec3 d : {glm::ivec3(-1, 0, 2), glm::ivec3(0, -1, 2),
                                                   glm::ivec3(-1, -1, 3), glm::ivec3(1, -1, 3)}) {
                            const int qx = x + step * d.x, qy = y + step * d.y;
                            if (qx < 0 || qy < 0 || qx >= nx || qy >= ny) continue;
                            const float via = far[index(qx, qy)] + (d.z == 2 ? h : 1.4142136f * h);
                            if (via < far[i] - 1e-6f) far[i] = via, changed = true;
                        }
                    }
                }
            }
        }
        for (std::size_t i = 0; i < covered.size(); ++i) {
            if (!inside[i] || !toyCovered[i] || covered[i]) continue;
            n.area += h * h;
            n.length = std::max(n.length, far[i]);
        }
        narrow.push_back(n);
    }
    return narrow;
}

float LevelGeometry::MinPitch(float radius) {
    return MinPitch(radius, radius);
}

float LevelGeometry::MinPitch(float a, float b) {
    using namespace LevelLayout;
    auto reach = [](float radius) {
        return radius +
               Engine::MeshFactory::HoleSeatDepth(kPlateThickness, kPlateBevel, kPlateBevelSegments, radius);
    };
    return 1.025f * (reach(a) + reach(b)) + 0.01f;
}

LevelGeometry LevelGeometry::Cut(const LevelDescription& d, bool trimTips) {
    LevelGeometry g;
    g.toy = ToyOutline(d);
    g.bubbleRadius = d.BubbleRadius();
    if (d.Pitch() < MinPitch(d.BubbleRadius())) {
        Fail("bubbles.radius", "domes of radius " + Number(d.BubbleRadius()) + " need a pitch of at least " +
                                   Number(MinPitch(d.BubbleRadius())));
    }

    // ---- the cut map ----
    const std::vector<std::string>& rows = d.Rows();
    if (rows.empty()) Fail("pieces", "needs at least one row of cells");
    const std::size_t cols = rows[0].size();
    if (cols == 0) Fail(RowField(0), "needs at least one cell");
    int pieceCount = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != cols) {
            Fail(RowField(static_cast<int>(r)), "has " + std::to_string(rows[r].size()) +
                                                    " cells; every row needs " + std::to_string(cols) +
                                                    " like the first");
        }
        for (std::size_t c = 0; c < cols; ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            if (ch < 'A' || ch > 'Z') {
                Fail(RowField(static_cast<int>(r)), std::string("'") + ch + "' in column " +
                                                        std::to_string(c) +
                                                        " is neither a piece letter (A-Z) nor '.'");
            }
            pieceCount = std::max(pieceCount, ch - 'A' + 1);
        }
    }
    if (pieceCount == 0) Fail("pieces", "no cell belongs to a piece");
    {
        std::vector<bool> seen(static_cast<std::size_t>(pieceCount), false);
        for (const std::string& row : rows) {
            for (char ch : row) {
                if (ch != '.') seen[static_cast<std::size_t>(ch - 'A')] = true;
            }
        }
        for (int k = 0; k < pieceCount; ++k) {
            if (!seen[static_cast<std::size_t>(k)]) {
                Fail("pieces", std::string("piece letters must run from A with none left out; ") + Letter(k) +
                                   " is missing");
            }
        }
    }
    const PieceGrid grid(d.Layout(), d.Pitch(), static_cast<int>(rows.size()), static_cast<int>(cols),
                         d.GridOffset());
    const int rowCount = grid.Rows(), colCount = grid.Cols();
    auto letterAt = [&](int r, int c) {
        return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };

    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            const float area = AreaOf(Clip(g.toy, grid.CellRect(r, c), r, c));
            if (letterAt(r, c) == '.' && area > kOffToy) {
                Fail(RowField(r),
                     "the cell in column " + std::to_string(c) + " lies on the toy but belongs to no piece");
            }
            if (letterAt(r, c) != '.' && area <= kOnToy) {
                Fail(RowField(r), "the cell in column " + std::to_string(c) + " is off the toy; mark it '.'");
            }
        }
    }

    // ---- parts: runs of one piece along a row, clipped to the toy ----
    struct PartCells {
        int row, firstCol, lastCol;
    };
    g.pieces.resize(static_cast<std::size_t>(pieceCount));
    std::vector<std::vector<PartCells>> partCells(static_cast<std::size_t>(pieceCount));
    float covered = 0;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount;) {
            const char ch = letterAt(r, c);
            int end = c;
            while (end + 1 < colCount && letterAt(r, end + 1) == ch) ++end;
            if (ch != '.') {
                const Bounds2D rect{grid.CellRect(r, c).min, grid.CellRect(r, end).max};
                const std::size_t k = static_cast<std::size_t>(ch - 'A');
                for (Outline2D& outline : Clip(g.toy, rect, r, c)) {
                    covered += outline.Area();
                    g.pieces[k].parts.push_back({std::move(outline), {}, {}});
                    partCells[k].push_back({r, c, end});
                }
            }
            c = end + 1;
        }
    }
    if (covered < 0.999f * g.toy.Area()) {
        const int percent = static_cast<int>(100.0f * covered / g.toy.Area());
        Fail("pieces",
             "the cells cover only " + std::to_string(percent) + "% of the toy; add rows or columns");
    }

    // ---- pieces: parts glued along their shared cuts ----
    std::vector<std::vector<Outline2D>> regions(g.pieces.size());
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        for (const LevelPart& part : g.pieces[k].parts) regions[k].push_back(part.outline);
    }
    const RegionMerge merge = PolygonOps::Merge(regions);
    // Rounded before the inset, so a convex corner and the concave one facing it across the seam
    // take the same curve and the seam stays even round it.
    auto plateOf = [&](const Outline2D& outline) {
        return PolygonOps::RoundSharpCorners(outline, CornerRadius(d.Pitch()), kSharpTurn, kCornerSegments)
            .Offset(-0.5f * LevelLayout::kSeam);
    };
    auto platable = [](const Outline2D& plate) {
        return plate.Size() >= 3 && plate.SignedArea() > 0 && plate.IsSimple();
    };
    std::vector<std::vector<Outline2D>> tips(g.pieces.size());  // what each piece's trim cut off
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        const std::string name = std::string("piece ") + Letter(static_cast<int>(k));
        const auto& loops = merge.loops[k];
        int outer = 0, holes = 0;
        for (const Outline2D& loop : loops) (loop.SignedArea() > 0 ? outer : holes) += 1;
        if (outer != 1)
            Fail("pieces",
                 name + " falls apart into " + std::to_string(outer) + " bits; its cells must join up");
        if (holes > 0) Fail("pieces", name + " closes round a hole; let it open to the toy's edge");
        if (merge.pinched[k]) Fail("pieces", name + " only holds together at a corner");
        LevelPiece& piece = g.pieces[k];
        // The domes a plate leaves room for.
        auto domes = [&](const Outline2D& plate) {
            int count = 0;
            for (std::size_t p = 0; p < piece.parts.size(); ++p) {
                const PartCells& cells = partCells[k][p];
                for (int c = cells.firstCol; c <= cells.lastCol; ++c) {
                    const glm::vec2 centre = grid.CellCenter(cells.row, c);
                    if (piece.parts[p].outline.Contains(centre) && plate.Contains(centre) &&
                        PolygonOps::DistanceToBoundary(plate, centre) >= BubbleClearance(d.BubbleRadius()))
                        ++count;
                }
            }
            return count;
        };
        const Outline2D whole = PolygonOps::WithoutCollinear(loops.front());
        piece.outline = whole;
        piece.plate = plateOf(whole);
        // A trim that would take a dome's room is made narrower, or left undone: the piece keeps
        // its bubbles.
        const int wholeDomes = trimTips ? domes(piece.plate) : 0;
        for (float width = kTipWidth; trimTips && width > 0.25f; width -= 0.1f) {
            std::vector<Outline2D> cutOff;
            const Outline2D trimmed =
                PolygonOps::TrimSpikes(whole, width * d.Pitch(), kMaxTipDegrees, g.toy, &cutOff);
            const Outline2D plate = plateOf(trimmed);
            if (domes(plate) < wholeDomes) continue;
            piece.outline = trimmed;
            piece.plate = plate;
            tips[k] = std::move(cutOff);
            break;
        }
        if (!platable(piece.plate)) Fail("pieces", name + " is too thin to be cut out");
        for (std::size_t o = 0; o < g.pieces.size(); ++o) {
            piece.shared.push_back(o == k ? 0.0f : merge.shared[k][o]);
            if (o != k && merge.shared[k][o] >= kMinSharedCut)
                piece.neighbours.push_back(static_cast<int>(o));
        }
    }

    // ---- tips: a trimmed horn goes to the piece across the cut ----
    // Left off, it would bite a notch out of the toy's outline. The piece it shares the most cut
    // with takes it instead: the cut then turns to meet the toy's edge squarely, where the horn was
    // half a cell across, and the toy keeps its clean curve. A tip that piece cannot take in one
    // outline, or that would leave it ending in a spike where the turned cut meets the edge, stays
    // a notch.
    // Measured near the tip only: the rest of the piece does not change.
    auto spike = [&](const Outline2D& outline, const Bounds2D& near) {
        LevelGeometry alone;
        alone.toy = g.toy;
        alone.pieces.resize(1);
        alone.pieces[0].outline = outline;
        const glm::vec2 margin(d.Pitch());
        return alone.NarrowParts(kSpikeWidth * d.Pitch(), Bounds2D{near.min - margin, near.max + margin})[0]
            .length;
    };
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        for (const Outline2D& tip : tips[k]) {
            std::size_t taker = k;
            float most = kMinSharedCut;
            for (std::size_t o = 0; o < g.pieces.size(); ++o) {
                if (o == k) continue;
                const float along = PolygonOps::Merge({{g.pieces[o].outline}, {tip}}).shared[0][1];
                if (along > most) most = along, taker = o;
            }
            if (taker == k) continue;
            LevelPiece& piece = g.pieces[taker];
            const RegionMerge grown = PolygonOps::Merge({{piece.outline, tip}});
            if (grown.loops[0].size() != 1 || grown.pinched[0]) continue;
            const Outline2D outline = PolygonOps::WithoutCollinear(grown.loops[0].front());
            if (!outline.IsSimple()) continue;
            const Outline2D plate = plateOf(outline);
            if (!platable(plate)) continue;
            const Bounds2D near = tip.Bounds();
            if (spike(outline, near) > std::max(kMaxSpike * d.Pitch(), spike(piece.outline, near))) continue;
            piece.outline = outline;
            piece.plate = plate;
        }
    }

    // ---- bubbles and pivots ----
    const float clearance = BubbleClearance(d.BubbleRadius());
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        LevelPiece& piece = g.pieces[k];
        const glm::vec2 centroid = PolygonOps::Centroid(piece.outline);
        float nearest = std::numeric_limits<float>::infinity();
        bool hasPivot = false;
        struct EdgeCell {
            std::size_t part;
            Bounds2D rect;
        };
        std::vector<EdgeCell> edgeCells;  // cells whose centre is too near the edge for a dome
        for (std::size_t p = 0; p < piece.parts.size(); ++p) {
            LevelPart& part = piece.parts[p];
            const PartCells& cells = partCells[k][p];
            for (int c = cells.firstCol; c <= cells.lastCol; ++c) {
                const glm::vec2 centre = grid.CellCenter(cells.row, c);
                if (!part.outline.Contains(centre) || !piece.plate.Contains(centre)) {
                    edgeCells.push_back({p, grid.CellRect(cells.row, c)});
                    continue;
                }
                if (PolygonOps::DistanceToBoundary(piece.plate, centre) >= clearance)
                    part.bubbles.push_back(centre);
                else
                    edgeCells.push_back({p, grid.CellRect(cells.row, c)});
                const float distance = glm::distance(centre, centroid);
                if (distance < nearest) {
                    nearest = distance;
                    piece.pivot = centre;
                    hasPivot = true;
                }
            }
        }
        // A cell on the toy's rim whose centre leaves no room still takes a dome where one fits in
        // it, nearest its centre, so ears, tails and lobes are filled as on a moulded toy; where
        // no full dome fits, a small one, as a moulded toy has in a tail's tips.
        const float radius = d.BubbleRadius(), small = SmallRadius(radius);
        auto roomy = [&](glm::vec2 at, float r) {
            for (const LevelPart& other : piece.parts) {
                for (glm::vec2 b : other.bubbles) {
                    if (glm::distance(b, at) < MinPitch(r, radius)) return false;
                }
                for (glm::vec2 b : other.smallBubbles) {
                    if (glm::distance(b, at) < MinPitch(r, small)) return false;
                }
            }
            return true;
        };
        // The point of a 9 x 9 lattice over the cell, kept off its sides, nearest its centre where
        // a dome of radius r fits.
        auto placeIn = [&](const EdgeCell& cell, float r) -> std::optional<glm::vec2> {
            const LevelPart& part = piece.parts[cell.part];
            const glm::vec2 centre = cell.rect.Center(), half = 0.5f * cell.rect.Size();
            const float room = BubbleClearance(r);
            constexpr int kSteps = 4;
            float best = std::numeric_limits<float>::infinity();
            std::optional<glm::vec2> place;
            for (int y = -kSteps; y <= kSteps; ++y) {
                for (int x = -kSteps; x <= kSteps; ++x) {
                    const glm::vec2 at =
                        centre +
                        0.9f * half * glm::vec2(static_cast<float>(x), static_cast<float>(y)) / float(kSteps);
                    const float away = glm::distance(at, centre);
                    if (away >= best || !part.outline.Contains(at) || !piece.plate.Contains(at)) continue;
                    if (PolygonOps::DistanceToBoundary(piece.plate, at) < room || !roomy(at, r)) continue;
                    best = away;
                    place = at;
                }
            }
            return place;
        };
        std::vector<EdgeCell> bare;
        for (const EdgeCell& cell : edgeCells) {
            if (auto at = placeIn(cell, radius)) {
                piece.parts[cell.part].bubbles.push_back(*at);
            } else {
                bare.push_back(cell);
            }
        }
        for (const EdgeCell& cell : bare) {
            if (auto at = placeIn(cell, small)) piece.parts[cell.part].smallBubbles.push_back(*at);
        }
        if (!hasPivot) {
            Fail("pieces", std::string("piece ") + Letter(static_cast<int>(k)) +
                               " has no cell whose centre lies on it to stand on; give it a fuller cell");
        }
    }

    // ---- skin ----
    const Bounds2D toyBounds = g.toy.Bounds();
    if (d.Mapping() == LevelDescription::SkinMapping::Piece && d.SkinBands().size() != g.pieces.size()) {
        Fail("skin.bands", "needs one band per piece (" + std::to_string(g.pieces.size()) + "), not " +
                               std::to_string(d.SkinBands().size()));
    }
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        LevelPiece& piece = g.pieces[k];
        const bool own = d.Mapping() == LevelDescription::SkinMapping::Piece;
        const Bounds2D over = own ? piece.outline.Bounds() : toyBounds;
        const glm::vec2 range = own ? d.SkinBands()[k] : d.SkinRange();
        piece.uv.worldMin = over.min;
        piece.uv.worldMax = over.max;
        piece.uv.uvMin = {0.0f, range.x};
        piece.uv.uvMax = {1.0f, range.y};
    }

    // ---- crystals ----
    const int bubbles = g.BubbleCount();
    if (bubbles < d.Crystals()) {
        Fail("crystals", "the toy has only " + std::to_string(bubbles) + " bubbles for " +
                             std::to_string(d.Crystals()) + " crystals");
    }
    if (d.Turntable() && d.Crystals() < 1) Fail("crystals", "a turntable level needs at least one crystal");
    return g;
}

// Adds the starting poses to a trimmed cut. The scatter gets two different spaces: footprints
// about their own pivots, and zone boxes moved to where the toy stands.
LevelGeometry LevelGeometry::Build(const LevelDescription& d) {
    LevelGeometry g = Cut(d);
    std::vector<Outline2D> footprints;
    // Puts the pivot at the origin: with a pivot at (1, 0.5), a corner at (1.3, 0.5) becomes (0.3,
    // 0).
    for (const LevelPiece& piece : g.pieces) footprints.push_back(piece.outline.Translated(-piece.pivot));
    // A copy, so shifting the boxes leaves the geometry itself in toy space.
    std::vector<Bounds2D> zones = g.ZoneBoxes();
    for (Bounds2D& z : zones) {
        z.min += LevelLayout::ToyCenter();
        z.max += LevelLayout::ToyCenter();
    }
    auto starts = LevelScatter::Scatter(footprints, zones, d.Seed());
    if (!starts) Fail("seed", "the loose pieces do not fit around the toy with this seed; try another");
    g.starts = std::move(*starts);
    return g;
}
