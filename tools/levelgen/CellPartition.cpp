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

int CountOwned(const std::vector<int>& owner, int piece) {
    return static_cast<int>(std::count(owner.begin(), owner.end(), piece));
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

}  // namespace

float ThinArea(const Engine::Outline2D& toy, const std::vector<Engine::Outline2D>& pieces, float width) {
    const float r = 0.5f * width;
    const float h = width / 8.0f;
    const Engine::Bounds2D box = toy.Bounds();
    const int nx = static_cast<int>(std::ceil(box.Size().x / h)) + 1;
    const int ny = static_cast<int>(std::ceil(box.Size().y / h)) + 1;
    const int reach = static_cast<int>(std::ceil(r / h));
    auto at = [&](int x, int y) {
        return box.min + glm::vec2((static_cast<float>(x) + 0.5f) * h, (static_cast<float>(y) + 0.5f) * h);
    };
    // Which samples of `shape` a disc of radius r lying wholly inside it can reach.
    auto opening = [&](const Engine::Outline2D& shape, std::vector<char>& inside) {
        inside.assign(static_cast<std::size_t>(nx * ny), 0);
        std::vector<char> covered(static_cast<std::size_t>(nx * ny), 0);
        for (int y = 0; y < ny; ++y) {
            for (int x = 0; x < nx; ++x) {
                const glm::vec2 p = at(x, y);
                if (!shape.Contains(p)) continue;
                inside[static_cast<std::size_t>(y * nx + x)] = 1;
                if (PolygonOps::DistanceToBoundary(shape, p) < r) continue;
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= nx || qy >= ny) continue;
                        if (static_cast<float>(dx * dx + dy * dy) * h * h > r * r) continue;
                        covered[static_cast<std::size_t>(qy * nx + qx)] = 1;
                    }
                }
            }
        }
        return covered;
    };
    std::vector<char> toyInside;
    const std::vector<char> toyCovered = opening(toy, toyInside);
    float thin = 0;
    for (const Engine::Outline2D& piece : pieces) {
        std::vector<char> inside;
        const std::vector<char> covered = opening(piece, inside);
        for (std::size_t i = 0; i < covered.size(); ++i) {
            if (inside[i] && toyCovered[i] && !covered[i]) thin += h * h;
        }
    }
    return thin;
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
