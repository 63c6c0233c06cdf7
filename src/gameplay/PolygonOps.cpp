#include "gameplay/PolygonOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

using Engine::Bounds2D;
using Engine::Outline2D;

namespace {

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// One run of an outline through the kept side: from the point where it enters to the point where
// it leaves, both on the cut line.
struct Chain {
    std::vector<glm::vec2> points;
    float enter = 0;  // position of the first point along the cut, in the kept side's boundary direction
    float exit = 0;
};

struct Crossing {
    float along;
    int chain;
    bool isExit;
};

}  // namespace

std::optional<std::vector<Outline2D>> PolygonOps::ClipAxis(const Outline2D& polygon, int axis, float value,
                                                           bool keepAbove) {
    const std::vector<glm::vec2>& p = polygon.Points();
    const std::size_t n = p.size();
    if (n < 3) return std::vector<Outline2D>{};
    const float side = keepAbove ? 1.0f : -1.0f;
    const int other = 1 - axis;
    std::vector<char> inside(n);
    std::size_t insideCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        inside[i] = side * (p[i][axis] - value) >= 0.0f;
        insideCount += inside[i] ? 1 : 0;
    }
    if (insideCount == n) return std::vector<Outline2D>{polygon};
    if (insideCount == 0) return std::vector<Outline2D>{};

    // Walking the kept part's boundary counter-clockwise runs along the cut with the kept side on
    // the left: downwards for x >= value, upwards for x <= value, and so on.
    const float alongSign = axis == 0 ? -side : side;
    auto along = [&](glm::vec2 q) { return alongSign * q[other]; };
    auto crossing = [&](glm::vec2 a, glm::vec2 b) {
        const float t = (value - a[axis]) / (b[axis] - a[axis]);
        glm::vec2 x = a + (b - a) * t;
        x[axis] = value;  // exactly on the cut, so neighbouring cells agree on it
        return x;
    };

    std::size_t start = 0;
    while (!(inside[start] && !inside[(start + n - 1) % n])) ++start;

    std::vector<Chain> chains;
    Chain current;
    {
        const glm::vec2 x = crossing(p[(start + n - 1) % n], p[start]);
        current.points.push_back(x);
        current.enter = along(x);
    }
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (start + step) % n, j = (i + 1) % n;
        if (inside[i]) current.points.push_back(p[i]);
        if (inside[i] == inside[j]) continue;
        const glm::vec2 x = crossing(p[i], p[j]);
        if (inside[i]) {
            current.points.push_back(x);
            current.exit = along(x);
            chains.push_back(std::move(current));
            current = Chain{};
        } else if (step + 1 < n) {
            current.points.push_back(x);
            current.enter = along(x);
        }
    }

    // Along the cut the kept region's boundary goes from each exit to the next enter.
    std::vector<Crossing> crossings;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        crossings.push_back({chains[c].enter, static_cast<int>(c), false});
        crossings.push_back({chains[c].exit, static_cast<int>(c), true});
    }
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        if (a.along != b.along) return a.along < b.along;
        return a.isExit && !b.isExit;  // a touching point: leave before entering again
    });
    std::vector<int> next(chains.size(), -1);
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        if (!crossings[k].isExit || crossings[k + 1].isExit) return std::nullopt;
        next[static_cast<std::size_t>(crossings[k].chain)] = crossings[k + 1].chain;
    }

    std::vector<Outline2D> out;
    std::vector<char> used(chains.size(), 0);
    for (std::size_t c = 0; c < chains.size(); ++c) {
        if (used[c]) continue;
        std::vector<glm::vec2> loop;
        int cur = static_cast<int>(c);
        std::size_t guard = 0;
        while (cur >= 0 && !used[static_cast<std::size_t>(cur)]) {
            used[static_cast<std::size_t>(cur)] = 1;
            const auto& pts = chains[static_cast<std::size_t>(cur)].points;
            loop.insert(loop.end(), pts.begin(), pts.end());
            cur = next[static_cast<std::size_t>(cur)];
            if (++guard > chains.size()) return std::nullopt;
        }
        if (cur != static_cast<int>(c)) return std::nullopt;
        Outline2D part = Outline2D(std::move(loop)).Normalized();
        if (part.Size() >= 3 && part.Area() > 0) out.push_back(std::move(part));
    }
    return out;
}

std::optional<std::vector<Outline2D>> PolygonOps::ClipToRect(const Outline2D& polygon, const Bounds2D& rect,
                                                             float minArea) {
    std::vector<Outline2D> parts{polygon};
    const struct {
        int axis;
        float value;
        bool keepAbove;
    } cuts[] = {{0, rect.min.x, true}, {0, rect.max.x, false}, {1, rect.min.y, true}, {1, rect.max.y, false}};
    for (const auto& cut : cuts) {
        std::vector<Outline2D> next;
        for (const Outline2D& part : parts) {
            auto pieces = ClipAxis(part, cut.axis, cut.value, cut.keepAbove);
            if (!pieces) return std::nullopt;
            for (Outline2D& piece : *pieces) next.push_back(std::move(piece));
        }
        parts = std::move(next);
        if (parts.empty()) break;
    }
    std::erase_if(parts, [&](const Outline2D& part) { return part.Area() < minArea; });
    return parts;
}

RegionMerge PolygonOps::Merge(const std::vector<std::vector<Outline2D>>& regions, float weld) {
    // Welded points.
    std::vector<glm::vec2> verts;
    auto indexOf = [&](glm::vec2 q) {
        for (std::size_t i = 0; i < verts.size(); ++i) {
            if (glm::distance(verts[i], q) <= weld) return static_cast<int>(i);
        }
        verts.push_back(q);
        return static_cast<int>(verts.size() - 1);
    };
    struct Loop {
        int region;
        std::vector<int> points;
    };
    std::vector<Loop> loops;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        for (const Outline2D& poly : regions[r]) {
            Loop loop{static_cast<int>(r), {}};
            for (const glm::vec2& q : poly.Points()) {
                const int v = indexOf(q);
                if (loop.points.empty() || loop.points.back() != v) loop.points.push_back(v);
            }
            while (loop.points.size() > 1 && loop.points.front() == loop.points.back())
                loop.points.pop_back();
            if (loop.points.size() >= 3) loops.push_back(std::move(loop));
        }
    }

    // Directed edges per region, split wherever another part's corner lies on them.
    using Edge = std::pair<int, int>;
    std::vector<std::map<Edge, int>> edges(regions.size());
    for (const Loop& loop : loops) {
        const std::size_t m = loop.points.size();
        for (std::size_t i = 0; i < m; ++i) {
            const int a = loop.points[i], b = loop.points[(i + 1) % m];
            const glm::vec2 pa = verts[static_cast<std::size_t>(a)], pb = verts[static_cast<std::size_t>(b)];
            const glm::vec2 d = pb - pa;
            const float len2 = glm::dot(d, d);
            std::vector<std::pair<float, int>> onEdge;
            for (std::size_t v = 0; v < verts.size(); ++v) {
                if (static_cast<int>(v) == a || static_cast<int>(v) == b) continue;
                const float t = glm::dot(verts[v] - pa, d) / len2;
                if (t <= 0 || t >= 1) continue;
                if (DistanceToSegment(verts[v], pa, pb) <= weld) onEdge.emplace_back(t, static_cast<int>(v));
            }
            std::sort(onEdge.begin(), onEdge.end());
            int from = a;
            for (const auto& [t, v] : onEdge) {
                ++edges[static_cast<std::size_t>(loop.region)][{from, v}];
                from = v;
            }
            ++edges[static_cast<std::size_t>(loop.region)][{from, b}];
        }
    }
    // Inner borders of a region, walked once each way, cancel.
    for (auto& regionEdges : edges) {
        for (auto& [edge, count] : regionEdges) {
            auto back = regionEdges.find({edge.second, edge.first});
            if (back == regionEdges.end()) continue;
            const int both = std::min(count, back->second);
            count -= both;
            back->second -= both;
        }
        std::erase_if(regionEdges, [](const auto& entry) { return entry.second <= 0; });
    }

    RegionMerge out;
    out.loops.resize(regions.size());
    out.shared.assign(regions.size(), std::vector<float>(regions.size(), 0.0f));
    out.pinched.assign(regions.size(), false);
    for (std::size_t r = 0; r < regions.size(); ++r) {
        for (const auto& [edge, count] : edges[r]) {
            const float len = glm::distance(verts[static_cast<std::size_t>(edge.first)],
                                            verts[static_cast<std::size_t>(edge.second)]);
            for (std::size_t o = 0; o < regions.size(); ++o) {
                if (o != r && edges[o].count({edge.second, edge.first})) out.shared[r][o] += len;
            }
        }
        // Trace the boundary loops.
        std::multimap<int, int> outgoing;
        for (const auto& [edge, count] : edges[r]) {
            for (int k = 0; k < count; ++k) outgoing.emplace(edge.first, edge.second);
        }
        for (const auto& [from, to] : outgoing) {
            (void)to;
            if (outgoing.count(from) > 1) out.pinched[r] = true;
        }
        while (!outgoing.empty()) {
            auto it = outgoing.begin();
            const int first = it->first;
            std::vector<glm::vec2> loop;
            int at = first;
            std::size_t guard = 0;
            while (true) {
                auto step = outgoing.find(at);
                if (step == outgoing.end()) break;
                loop.push_back(verts[static_cast<std::size_t>(at)]);
                at = step->second;
                outgoing.erase(step);
                if (at == first || ++guard > verts.size() * 4) break;
            }
            if (loop.size() >= 3) out.loops[r].emplace_back(std::move(loop));
        }
    }
    return out;
}

float PolygonOps::DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + d * t);
}

float PolygonOps::DistanceToBoundary(const Outline2D& polygon, glm::vec2 point) {
    float best = std::numeric_limits<float>::infinity();
    const std::size_t n = polygon.Size();
    for (std::size_t i = 0; i < n; ++i) {
        best = std::min(best, DistanceToSegment(point, polygon[i], polygon[(i + 1) % n]));
    }
    return best;
}

bool PolygonOps::SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float PolygonOps::Distance(const Outline2D& a, const Outline2D& b) {
    if (a.Empty() || b.Empty()) return std::numeric_limits<float>::infinity();
    if (a.Contains(b[0]) || b.Contains(a[0])) return 0.0f;
    const std::size_t n = a.Size(), m = b.Size();
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p0 = a[i], p1 = a[(i + 1) % n];
        for (std::size_t j = 0; j < m; ++j) {
            const glm::vec2 q0 = b[j], q1 = b[(j + 1) % m];
            if (SegmentsCross(p0, p1, q0, q1)) return 0.0f;
            best = std::min({best, DistanceToSegment(p0, q0, q1), DistanceToSegment(q0, p0, p1)});
        }
    }
    return best;
}

bool PolygonOps::WithinDistance(const Outline2D& a, const Outline2D& b, float distance) {
    if (a.Empty() || b.Empty()) return false;
    if (a.Contains(b[0]) || b.Contains(a[0])) return true;
    const std::size_t n = a.Size(), m = b.Size();
    // Each edge's box, grown by the distance on one side only, so two boxes that miss each other
    // hold edges at least that far apart.
    auto boxes = [](const Outline2D& o, float grow) {
        std::vector<Bounds2D> out(o.Size());
        for (std::size_t i = 0; i < o.Size(); ++i) {
            const glm::vec2 p = o[i], q = o[(i + 1) % o.Size()];
            out[i] = {glm::min(p, q) - glm::vec2(grow), glm::max(p, q) + glm::vec2(grow)};
        }
        return out;
    };
    const std::vector<Bounds2D> ba = boxes(a, distance), bb = boxes(b, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            if (ba[i].max.x < bb[j].min.x || bb[j].max.x < ba[i].min.x || ba[i].max.y < bb[j].min.y ||
                bb[j].max.y < ba[i].min.y) {
                continue;
            }
            const glm::vec2 p0 = a[i], p1 = a[(i + 1) % n], q0 = b[j], q1 = b[(j + 1) % m];
            if (SegmentsCross(p0, p1, q0, q1) || DistanceToSegment(p0, q0, q1) < distance ||
                DistanceToSegment(p1, q0, q1) < distance || DistanceToSegment(q0, p0, p1) < distance ||
                DistanceToSegment(q1, p0, p1) < distance) {
                return true;
            }
        }
    }
    return false;
}

glm::vec2 PolygonOps::Centroid(const Outline2D& polygon) {
    const std::size_t n = polygon.Size();
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = polygon[i], q = polygon[(i + 1) % n];
        const double c = static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        area += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    if (std::abs(area) < 1e-12) return polygon.Bounds().Center();
    return {static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area))};
}

Outline2D PolygonOps::WithoutCollinear(const Outline2D& polygon, float tolerance) {
    std::vector<glm::vec2> pts = polygon.Normalized().Points();
    bool changed = true;
    while (changed && pts.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() > 3; ++i) {
            const glm::vec2 prev = pts[(i + pts.size() - 1) % pts.size()], next = pts[(i + 1) % pts.size()];
            if (DistanceToSegment(pts[i], prev, next) <= tolerance) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return Outline2D(std::move(pts));
}

namespace {

void SimplifyRange(const std::vector<glm::vec2>& pts, std::size_t first, std::size_t last, float tolerance,
                   std::vector<char>& keep) {
    if (last <= first + 1) return;
    float worst = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const float d = PolygonOps::DistanceToSegment(pts[i], pts[first], pts[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tolerance) return;
    keep[at] = 1;
    SimplifyRange(pts, first, at, tolerance, keep);
    SimplifyRange(pts, at, last, tolerance, keep);
}

}  // namespace

Outline2D PolygonOps::Simplify(const Outline2D& polygon, float tolerance) {
    const Outline2D clean = polygon.Normalized();
    const std::vector<glm::vec2>& pts = clean.Points();
    const std::size_t n = pts.size();
    if (n <= 4) return clean;
    // Split the closed loop at its first point and the point farthest from it.
    std::size_t far = 0;
    float farDist = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const float d = glm::distance(pts[i], pts[0]);
        if (d > farDist) {
            farDist = d;
            far = i;
        }
    }
    std::vector<glm::vec2> ring(pts);
    ring.push_back(pts[0]);
    std::vector<char> keep(ring.size(), 0);
    keep[0] = keep[far] = keep[n] = 1;
    SimplifyRange(ring, 0, far, tolerance, keep);
    SimplifyRange(ring, far, n, tolerance, keep);
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) out.push_back(ring[i]);
    }
    return Outline2D(std::move(out));
}

Outline2D PolygonOps::Placed(const Outline2D& polygon, float scale, float degrees, glm::vec2 offset) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    std::vector<glm::vec2> out;
    out.reserve(polygon.Size());
    for (const glm::vec2& p : polygon.Points()) {
        const glm::vec2 q = p * scale;
        out.emplace_back(offset + glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y));
    }
    return Outline2D(std::move(out));
}

float PolygonOps::BoundsGap(const Bounds2D& a, const Bounds2D& b) {
    const float dx = std::max({0.0f, a.min.x - b.max.x, b.min.x - a.max.x});
    const float dy = std::max({0.0f, a.min.y - b.max.y, b.min.y - a.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

Outline2D PolygonOps::RoundSharpCorners(const Outline2D& polygon, float radius, float minTurnDegrees,
                                        int segments) {
    const Outline2D clean = polygon.Normalized();
    const std::vector<glm::vec2>& p = clean.Points();
    const std::size_t n = p.size();
    if (n < 3 || !(radius > 0) || segments < 1) return clean;
    auto next = [n](std::size_t i) { return (i + 1) % n; };
    auto prev = [n](std::size_t i) { return (i + n - 1) % n; };
    std::vector<float> edge(n);  // edge i runs from point i to point i + 1
    for (std::size_t i = 0; i < n; ++i) edge[i] = glm::distance(p[i], p[next(i)]);
    auto turnAt = [&](std::size_t i) {
        const glm::vec2 a = glm::normalize(p[i] - p[prev(i)]), b = glm::normalize(p[next(i)] - p[i]);
        return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    };
    const float minTurn = glm::radians(minTurnDegrees);
    std::vector<std::size_t> sharp;
    for (std::size_t i = 0; i < n; ++i) {
        if (turnAt(i) >= minTurn) sharp.push_back(i);
    }
    if (sharp.empty()) return clean;
    const std::size_t m = sharp.size();
    // Length along the outline from one sharp corner to the next.
    auto along = [&](std::size_t from, std::size_t to) {
        float length = 0;
        std::size_t i = from;
        do {
            length += edge[i];
            i = next(i);
        } while (i != to);
        return length;
    };
    struct Corner {
        glm::vec2 start, end;             // where the curve leaves the outline before and after the corner
        std::size_t firstGone, lastGone;  // the points before and after the corner it replaces
        bool goneBefore = false, goneAfter = false;
        std::size_t at = 0;
        float turn = 0;
    };
    std::vector<Corner> corners(m);
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t i = sharp[k];
        const float toNext = along(i, sharp[(k + 1) % m]);
        const float fromPrev = along(sharp[(k + m - 1) % m], i);
        Corner& c = corners[k];
        c.at = i;
        c.turn = turnAt(i);
        // A turn of 90 degrees takes the radius along each side; never the side's whole run.
        const float reach = std::min({radius * std::tan(0.5f * std::min(c.turn, 2.2f)), 2.0f * radius,
                                      0.45f * toNext, 0.45f * fromPrev});
        // Forward to the curve's end, dropping the points passed.
        float left = reach;
        std::size_t e = i;
        while (left > edge[e] && next(e) != sharp[(k + 1) % m]) {
            left -= edge[e];
            e = next(e);
            if (!c.goneAfter) c.goneAfter = true;
            c.lastGone = e;
        }
        c.end = p[e] + (p[next(e)] - p[e]) * std::min(1.0f, left / edge[e]);
        // Back to the curve's start.
        left = reach;
        e = i;
        while (left > edge[prev(e)] && prev(e) != sharp[(k + m - 1) % m]) {
            left -= edge[prev(e)];
            e = prev(e);
            if (!c.goneBefore) c.goneBefore = true;
            c.firstGone = e;
        }
        c.start = p[e] + (p[prev(e)] - p[e]) * std::min(1.0f, left / edge[prev(e)]);
    }
    std::vector<glm::vec2> out;
    for (std::size_t k = 0; k < m; ++k) {
        const Corner& c = corners[k];
        // A quadratic curve on the corner: tangent to both sides where it meets them.
        const int steps = std::max(
            2, static_cast<int>(std::ceil(c.turn / (0.5f * 3.14159265f) * static_cast<float>(segments))));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            out.push_back((1 - t) * (1 - t) * c.start + 2 * (1 - t) * t * p[c.at] + t * t * c.end);
        }
        // The points up to the next corner's curve.
        const Corner& d = corners[(k + 1) % m];
        std::size_t i = next(c.goneAfter ? c.lastGone : c.at);
        const std::size_t stop = d.goneBefore ? d.firstGone : d.at;
        for (; i != stop; i = next(i)) out.push_back(p[i]);
    }
    return Outline2D(std::move(out)).Normalized();
}
