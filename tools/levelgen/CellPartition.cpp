#include "CellPartition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "gameplay/PolygonOps.h"
#include "gameplay/SeededRandom.h"

namespace LevelGen {

namespace {

// Growth follows cuts of at least this much; slivers joined by less are picked up at the end.
constexpr float kStrongCut = 0.12f;
constexpr float kAnyCut = 1e-4f;

// Cells mostly off the toy leave thin strips when they go to another piece than the cell
// they hang from; cells sticking out of a piece (or cutting into it) make hooks and notches.
constexpr float kEdgeFill = 0.55f;

// How far a piece's area may stray from the mean while the cut is straightened, and how much an
// area's distance from the mean (in cells) weighs against a pitch of cut.
constexpr float kMinShare = 0.7f;
constexpr float kMaxShare = 1.35f;
constexpr float kEvenPull = 0.3f;

int CountOwned(const std::vector<int>& owner, int piece) {
    return static_cast<int>(std::count(owner.begin(), owner.end(), piece));
}

// Full cells hold a bubble wherever they lie in a piece; each piece keeps a few.
constexpr float kFullFill = 0.95f;
constexpr int kMinFull = 2;

int CountFull(const CellMap& cells, const std::vector<int>& owner, int piece) {
    int full = 0;
    for (int c = 0; c < cells.Count(); ++c) {
        if (owner[static_cast<std::size_t>(c)] == piece && cells.Fill(c) >= kFullFill) ++full;
    }
    return full;
}

// Whether the piece's cells still join up through strong cuts once `without` leaves it.
bool StaysJoined(const CellMap& cells, const std::vector<int>& owner, int piece, int without) {
    int start = -1, total = 0;
    for (int c = 0; c < cells.Count(); ++c) {
        if (c != without && owner[static_cast<std::size_t>(c)] == piece) {
            ++total;
            if (start < 0) start = c;
        }
    }
    if (start < 0) return false;
    std::vector<bool> seen(static_cast<std::size_t>(cells.Count()), false);
    std::queue<int> open;
    open.push(start);
    seen[static_cast<std::size_t>(start)] = true;
    int reached = 0;
    while (!open.empty()) {
        const int c = open.front();
        open.pop();
        ++reached;
        for (int n : cells.Neighbours(c, kStrongCut)) {
            if (n == without || seen[static_cast<std::size_t>(n)] ||
                owner[static_cast<std::size_t>(n)] != piece)
                continue;
            seen[static_cast<std::size_t>(n)] = true;
            open.push(n);
        }
    }
    return reached == total;
}

// Hands edge cells to the piece they hang from and cells held mostly by another piece over to
// it, while every piece keeps joined up and keeps a few cells.
void Tidy(const CellMap& cells, const std::vector<int>& onToy, std::vector<int>& owner, int pieces) {
    for (int pass = 0; pass < 8; ++pass) {
        bool changed = false;
        for (int c : onToy) {
            const int mine = owner[static_cast<std::size_t>(c)];
            std::vector<float> touch(static_cast<std::size_t>(pieces), 0.0f);
            for (int n : cells.Neighbours(c, kAnyCut)) {
                const int k = owner[static_cast<std::size_t>(n)];
                // An edge cell hangs from the fuller cells around it.
                const float weight = cells.Fill(n) < kEdgeFill ? 0.35f : 1.0f;
                if (k >= 0) touch[static_cast<std::size_t>(k)] += cells.Shared(c, n) * weight;
            }
            int best = mine;
            for (int k = 0; k < pieces; ++k) {
                if (touch[static_cast<std::size_t>(k)] > touch[static_cast<std::size_t>(best)]) best = k;
            }
            if (best == mine) continue;
            const float margin = cells.Fill(c) < kEdgeFill ? 1.05f : 1.6f;
            if (touch[static_cast<std::size_t>(best)] < margin * touch[static_cast<std::size_t>(mine)])
                continue;
            if (CountOwned(owner, mine) <= 3 || !StaysJoined(cells, owner, mine, c)) continue;
            owner[static_cast<std::size_t>(c)] = best;
            changed = true;
        }
        if (!changed) break;
    }
}

// Cut between cells of different pieces, counted once, in pitches.
float CutOf(const CellMap& cells, const std::vector<int>& owner) {
    float cut = 0;
    for (int c = 0; c < cells.Count(); ++c) {
        const int mine = owner[static_cast<std::size_t>(c)];
        if (mine < 0) continue;
        for (int n : cells.Neighbours(c, kAnyCut)) {
            const int theirs = owner[static_cast<std::size_t>(n)];
            if (n > c && theirs >= 0 && theirs != mine) cut += cells.Shared(c, n);
        }
    }
    return cut / cells.Grid().Pitch();
}

// Moves cells on the border of two pieces across it while that shortens the cut: tails, arms and
// ragged steps cost cut, so the pieces settle into chunky shapes with straight cuts. Pieces keep
// joined up, keep a few cells and stay near the mean area.
void Straighten(const CellMap& cells, const std::vector<int>& onToy, std::vector<int>& owner, int pieces,
                SeededRandom& random) {
    std::vector<float> area(static_cast<std::size_t>(pieces), 0.0f);
    for (int c : onToy) area[static_cast<std::size_t>(owner[static_cast<std::size_t>(c)])] += cells.Fill(c);
    float total = 0;
    for (float a : area) total += a;
    const float mean = total / static_cast<float>(pieces);
    const float low = kMinShare * mean, high = kMaxShare * mean;
    const float pitch = cells.Grid().Pitch();
    std::vector<int> order(onToy);
    for (int pass = 0; pass < 40; ++pass) {
        // A fresh order each pass, so no corner of the toy always moves first.
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
        bool changed = false;
        for (int c : order) {
            const int mine = owner[static_cast<std::size_t>(c)];
            const float fill = cells.Fill(c);
            std::vector<float> touch(static_cast<std::size_t>(pieces), 0.0f);
            bool strong[32] = {};
            for (int n : cells.Neighbours(c, kAnyCut)) {
                const int k = owner[static_cast<std::size_t>(n)];
                if (k < 0) continue;
                touch[static_cast<std::size_t>(k)] += cells.Shared(c, n) / pitch;
                if (cells.Shared(c, n) >= kStrongCut && k < 32) strong[k] = true;
            }
            int best = -1;
            float bestGain = 1e-4f;
            for (int k = 0; k < pieces; ++k) {
                if (k == mine || !strong[k]) continue;
                // Cut saved: c's border with k stops being cut, its border with its own piece starts.
                float gain = touch[static_cast<std::size_t>(k)] - touch[static_cast<std::size_t>(mine)];
                // A little pull towards even areas breaks ties between equally short cuts.
                const float before = std::abs(area[static_cast<std::size_t>(mine)] - mean) +
                                     std::abs(area[static_cast<std::size_t>(k)] - mean);
                const float after = std::abs(area[static_cast<std::size_t>(mine)] - fill - mean) +
                                    std::abs(area[static_cast<std::size_t>(k)] + fill - mean);
                gain += kEvenPull * (before - after);
                if (gain <= bestGain) continue;
                if (area[static_cast<std::size_t>(k)] + fill > high) continue;
                best = k;
                bestGain = gain;
            }
            if (best < 0) continue;
            if (area[static_cast<std::size_t>(mine)] - fill < low || CountOwned(owner, mine) <= 3 ||
                (fill >= kFullFill && CountFull(cells, owner, mine) <= kMinFull) ||
                !StaysJoined(cells, owner, mine, c))
                continue;
            owner[static_cast<std::size_t>(c)] = best;
            area[static_cast<std::size_t>(mine)] -= fill;
            area[static_cast<std::size_t>(best)] += fill;
            changed = true;
        }
        if (!changed) break;
    }
}

}  // namespace

float CutLength(const CellMap& cells, const std::vector<std::string>& rows) {
    std::vector<int> owner(static_cast<std::size_t>(cells.Count()), -1);
    for (int c = 0; c < cells.Count(); ++c) {
        const char ch = rows[static_cast<std::size_t>(cells.Row(c))][static_cast<std::size_t>(cells.Col(c))];
        if (ch != '.') owner[static_cast<std::size_t>(c)] = ch - 'A';
    }
    return CutOf(cells, owner);
}

CellMap::CellMap(const Engine::Outline2D& toy, const PieceGrid& grid) : m_grid(grid) {
    const int count = Count();
    std::vector<std::vector<Engine::Outline2D>> regions(static_cast<std::size_t>(count));
    m_fill.assign(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        const Engine::Bounds2D rect = grid.CellRect(Row(i), Col(i));
        auto parts = PolygonOps::ClipToRect(toy, rect);
        if (!parts) continue;
        float area = 0;
        for (const auto& p : *parts) area += p.Area();
        m_fill[static_cast<std::size_t>(i)] = area / (rect.Size().x * rect.Size().y);
        regions[static_cast<std::size_t>(i)] = std::move(*parts);
    }
    m_shared = PolygonOps::Merge(regions).shared;
}

std::vector<int> CellMap::Neighbours(int cell, float minLength) const {
    std::vector<int> out;
    for (int o = 0; o < Count(); ++o) {
        if (o != cell && Shared(cell, o) >= minLength) out.push_back(o);
    }
    return out;
}

std::optional<std::vector<std::string>> Partition(const CellMap& cells, int pieces, std::uint32_t seed) {
    SeededRandom random(seed);
    const int count = cells.Count();
    std::vector<int> onToy;
    for (int i = 0; i < count; ++i) {
        if (cells.OnToy(i)) onToy.push_back(i);
    }
    if (static_cast<int>(onToy.size()) < pieces * 3) return std::nullopt;

    // Seeds: full cells, each as far (by steps across the toy) from the earlier ones as a few
    // random picks allow.
    auto steps = [&](const std::vector<int>& from) {
        std::vector<int> dist(static_cast<std::size_t>(count), std::numeric_limits<int>::max());
        std::queue<int> open;
        for (int f : from) {
            dist[static_cast<std::size_t>(f)] = 0;
            open.push(f);
        }
        while (!open.empty()) {
            const int c = open.front();
            open.pop();
            for (int n : cells.Neighbours(c, kStrongCut)) {
                if (dist[static_cast<std::size_t>(n)] > dist[static_cast<std::size_t>(c)] + 1) {
                    dist[static_cast<std::size_t>(n)] = dist[static_cast<std::size_t>(c)] + 1;
                    open.push(n);
                }
            }
        }
        return dist;
    };
    std::vector<int> full;
    for (int c : onToy) {
        if (cells.Fill(c) > 0.6f) full.push_back(c);
    }
    if (static_cast<int>(full.size()) < pieces) return std::nullopt;
    std::vector<int> seeds{full[static_cast<std::size_t>(random.Below(static_cast<int>(full.size())))]};
    while (static_cast<int>(seeds.size()) < pieces) {
        const std::vector<int> dist = steps(seeds);
        std::vector<int> ranked(full);
        std::erase_if(ranked, [&](int c) {
            return dist[static_cast<std::size_t>(c)] == std::numeric_limits<int>::max() ||
                   dist[static_cast<std::size_t>(c)] == 0;
        });
        if (ranked.empty()) return std::nullopt;
        std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
            return dist[static_cast<std::size_t>(a)] > dist[static_cast<std::size_t>(b)];
        });
        const int choices = std::min<int>(3, static_cast<int>(ranked.size()));
        seeds.push_back(ranked[static_cast<std::size_t>(random.Below(choices))]);
    }
    // The first seed, dropped now that the others have been set against it, is set afresh as far
    // from them as possible, so the two ends of the toy both get a seed.
    {
        const std::vector<int> others(seeds.begin() + 1, seeds.end());
        if (!others.empty()) {
            const std::vector<int> dist = steps(others);
            int best = seeds[0];
            for (int c : full) {
                if (dist[static_cast<std::size_t>(c)] != std::numeric_limits<int>::max() &&
                    dist[static_cast<std::size_t>(c)] > dist[static_cast<std::size_t>(best)]) {
                    best = c;
                }
            }
            seeds[0] = best;
        }
    }

    std::vector<int> owner(static_cast<std::size_t>(count), -1);
    std::vector<float> area(static_cast<std::size_t>(pieces), 0.0f);
    for (int k = 0; k < pieces; ++k) {
        owner[static_cast<std::size_t>(seeds[static_cast<std::size_t>(k)])] = k;
        area[static_cast<std::size_t>(k)] = cells.Fill(seeds[static_cast<std::size_t>(k)]);
    }
    // Grow the smallest piece that still can, into the free cell it shares the most cut with.
    while (true) {
        std::vector<int> order(static_cast<std::size_t>(pieces));
        for (int k = 0; k < pieces; ++k) order[static_cast<std::size_t>(k)] = k;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return area[static_cast<std::size_t>(a)] < area[static_cast<std::size_t>(b)];
        });
        bool grown = false;
        for (int k : order) {
            int bestCell = -1;
            float bestScore = -1;
            for (int c : onToy) {
                if (owner[static_cast<std::size_t>(c)] != -1) continue;
                float touch = 0;
                for (int n : cells.Neighbours(c, kStrongCut)) {
                    if (owner[static_cast<std::size_t>(n)] == k) touch += cells.Shared(c, n);
                }
                if (touch <= 0) continue;
                const float score = touch + random.Range(0.0f, 0.35f);
                if (score > bestScore) {
                    bestScore = score;
                    bestCell = c;
                }
            }
            if (bestCell < 0) continue;
            owner[static_cast<std::size_t>(bestCell)] = k;
            area[static_cast<std::size_t>(k)] += cells.Fill(bestCell);
            grown = true;
            break;
        }
        if (!grown) break;
    }
    // Slivers reached only through a short cut join whatever they touch most.
    for (bool changed = true; changed;) {
        changed = false;
        for (int c : onToy) {
            if (owner[static_cast<std::size_t>(c)] != -1) continue;
            int best = -1;
            float most = 0;
            for (int n : cells.Neighbours(c, kAnyCut)) {
                if (owner[static_cast<std::size_t>(n)] >= 0 && cells.Shared(c, n) > most) {
                    most = cells.Shared(c, n);
                    best = owner[static_cast<std::size_t>(n)];
                }
            }
            if (best >= 0) {
                owner[static_cast<std::size_t>(c)] = best;
                changed = true;
            }
        }
    }
    for (int c : onToy) {
        if (owner[static_cast<std::size_t>(c)] < 0) return std::nullopt;
    }
    Tidy(cells, onToy, owner, pieces);
    Straighten(cells, onToy, owner, pieces, random);

    const PieceGrid& grid = cells.Grid();
    std::vector<std::string> rows(static_cast<std::size_t>(grid.Rows()),
                                  std::string(static_cast<std::size_t>(grid.Cols()), '.'));
    for (int c = 0; c < count; ++c) {
        const int k = owner[static_cast<std::size_t>(c)];
        if (k >= 0)
            rows[static_cast<std::size_t>(cells.Row(c))][static_cast<std::size_t>(cells.Col(c))] =
                static_cast<char>('A' + k);
    }
    return rows;
}

}  // namespace LevelGen
