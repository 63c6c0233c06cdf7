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

// The corner the rim makes at a point on it, inside, in degrees (180 along a straight edge), seen
// from `span` along it either way.
float RimCorner(const Outline2D& rim, glm::vec2 at, float span) {
    const std::vector<glm::vec2>& r = rim.Points();
    const std::size_t m = r.size();
    std::size_t e = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < m; ++k) {
        const float d = PolygonOps::DistanceToSegment(at, r[k], r[(k + 1) % m]);
        if (d < best) best = d, e = k;
    }
    // Along the rim from `at`, forwards from edge e's end or backwards from its start.
    auto walk = [&](bool forward) {
        std::size_t k = forward ? (e + 1) % m : e;
        glm::vec2 from = at;
        float left = span;
        for (std::size_t steps = 0; steps < m; ++steps) {
            const float len = glm::distance(from, r[k]);
            if (len >= left) return from + (r[k] - from) * (left / len);
            left -= len;
            from = r[k];
            k = forward ? (k + 1) % m : (k + m - 1) % m;
        }
        return from;
    };
    const glm::vec2 ahead = walk(true) - at, behind = walk(false) - at;
    float degrees = glm::degrees(std::atan2(Cross(ahead, behind), glm::dot(ahead, behind)));
    return degrees < 0 ? degrees + 360.0f : degrees;
}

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

Outline2D PolygonOps::TrimSpikes(const Outline2D& polygon, float width, float maxTipDegrees,
                                 const Outline2D& rim, std::vector<Outline2D>* cutOff) {
    const Outline2D clean = polygon.Normalized();
    const std::vector<glm::vec2>& p = clean.Points();
    const std::size_t n = p.size();
    if (n < 4 || !(width > 0)) return clean;
    constexpr float kOnRim = 1e-4f;
    // A point the rim has of its own (a heart's tip) split by a cut is the toy's shape.
    constexpr float kOwnPoint = 135.0f;
    auto onRim = [&](glm::vec2 q) { return DistanceToBoundary(rim, q) <= kOnRim; };
    // Edge i runs from point i to point i + 1; arc[i] is how far along the outline point i lies.
    std::vector<char> rimEdge(n);
    std::vector<float> arc(n + 1, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n];
        rimEdge[i] = onRim(a) && onRim(b) && onRim(0.5f * (a + b));
        arc[i + 1] = arc[i] + glm::distance(a, b);
    }
    const float perimeter = arc[n];
    // Distances along the outline go round and round: onto [0, perimeter).
    auto wrap = [&](float u) {
        u = std::fmod(u, perimeter);
        return u < 0 ? u + perimeter : u;
    };
    auto edgeAt = [&](float u) {
        const auto it = std::upper_bound(arc.begin(), arc.end(), wrap(u));
        return std::min(n - 1, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - arc.begin() - 1)));
    };
    auto pointAt = [&](float u) {
        const std::size_t e = edgeAt(u);
        u = wrap(u);
        const float len = arc[e + 1] - arc[e];
        const float t = len > 0 ? std::clamp((u - arc[e]) / len, 0.0f, 1.0f) : 0.0f;
        return p[e] + (p[(e + 1) % n] - p[e]) * t;
    };
    // A corner of angle a has sides closer than `width` for (1 + cos a) / sin a times as far
    // round the tip as straight across it.
    const float half = 0.5f * glm::radians(std::clamp(maxTipDegrees, 1.0f, 179.0f));
    const float minRatio = std::cos(half) / std::sin(half);
    const float step = width / 16.0f;
    const float reach = 0.5f * perimeter;

    struct Cut {
        float from, to;  // along the outline, from < to (to may pass the perimeter)
    };
    // Whether straight across from one end of a cut to the other stays inside.
    auto across = [&](const Cut& cut) {
        const glm::vec2 x = pointAt(cut.from), q = pointAt(cut.to);
        if (!clean.Contains(0.5f * (x + q))) return false;
        const glm::vec2 shrink = 1e-3f * (q - x);
        for (std::size_t k = 0; k < n; ++k) {
            if (SegmentsCross(x + shrink, q - shrink, p[k], p[(k + 1) % n])) return false;
        }
        return true;
    };
    // How far the outline turns at each point, either way.
    constexpr float kCorner = 30.0f;
    std::vector<float> turn(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = glm::normalize(p[i] - p[(i + n - 1) % n]),
                        b = glm::normalize(p[(i + 1) % n] - p[i]);
        turn[i] = glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    }
    // The nearest point to x on the side of tip i facing the one `dir` walks down: how far away,
    // and how far round from the tip.
    auto facing = [&](glm::vec2 x, std::size_t i, float dir) {
        float nearest = std::numeric_limits<float>::infinity(), round = 0, walked = 0;
        for (std::size_t k = 0; k < n && walked < reach; ++k) {
            const std::size_t e = dir > 0 ? (i + n - 1 - k) % n : (i + k) % n;
            const glm::vec2 a = dir > 0 ? p[(e + 1) % n] : p[e];  // the end nearer the tip
            const glm::vec2 b = dir > 0 ? p[e] : p[(e + 1) % n];
            const float len = arc[e + 1] - arc[e];
            const float t = len > 0 ? std::clamp(glm::dot(x - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
            if (glm::distance(x, a + (b - a) * t) < nearest) {
                nearest = glm::distance(x, a + (b - a) * t);
                round = walked + t * len;
            }
            walked += len;
        }
        return std::pair{nearest, round};
    };
    std::vector<Cut> cuts;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t before = (i + n - 1) % n;
        if (Cross(p[i] - p[before], p[(i + 1) % n] - p[i]) <= 0) continue;  // concave or straight
        if (!onRim(p[i]) || rimEdge[before] == rimEdge[i]) continue;
        if (RimCorner(rim, p[i], 0.5f * width) < kOwnPoint) continue;
        // Walk down one side from the tip until the other side is `width` away.
        std::optional<Cut> best;
        for (const float dir : {1.0f, -1.0f}) {
            bool tip = false;
            std::optional<float> wide;
            std::optional<Cut> atCorner;
            for (float s = step; s < reach; s += step) {
                const glm::vec2 x = pointAt(arc[i] + dir * s);
                const auto [nearest, back] = facing(x, i, dir);
                // A tip shows as one while its sides are between half the width and the width
                // apart: a toy's round edge may widen it faster further down, a cut-off point
                // only shows further down.
                if (nearest >= 0.5f * width && s + back >= minRatio * nearest) tip = true;
                const std::size_t passed = edgeAt(arc[i] + dir * (s - step));
                const std::size_t corner = dir > 0 ? passed : (passed + 1) % n;
                if (passed != edgeAt(arc[i] + dir * s) && turn[corner] >= kCorner && corner != i) {
                    const float u = arc[corner] + (dir > 0 && arc[corner] < arc[i] ? perimeter : 0.0f) -
                                    (dir < 0 && arc[corner] > arc[i] ? perimeter : 0.0f);
                    const auto [close, round] = facing(p[corner], i, dir);
                    const Cut off = dir > 0 ? Cut{arc[i] - round, u} : Cut{u, arc[i] + round};
                    if (close < width && off.to > off.from && across(off)) atCorner = off;
                }
                if (nearest < width) continue;
                if (!tip) break;  // an ordinary corner
                // Where straight across would leave the piece (past a neck the toy has), a little
                // further down.
                if (!wide) wide = s;
                Cut cut = dir > 0 ? Cut{arc[i] - back, arc[i] + s} : Cut{arc[i] - s, arc[i] + back};
                if (!across(cut)) {
                    if (s < *wide + 2.0f * width) continue;
                    // A flange along the rim up to a neck of the toy's own: off from the last
                    // corner it passed.
                    if (!atCorner) break;
                    cut = *atCorner;
                }
                if (!best || cut.to - cut.from < best->to - best->from) best = cut;
                break;
            }
        }
        if (!best) continue;
        // Across at right angles to the tip where it can, so its end is rounded evenly both sides.
        {
            const float halfCut = 0.5f * (best->to - best->from);
            const Cut even{arc[i] - halfCut, arc[i] + halfCut};
            if (across(even)) best = even;
        }
        // A stub left short of the next corner goes too: the cut moves on to that corner.
        Cut cut = *best;
        for (std::size_t k = 0; k < n; ++k) {
            if (turn[k] < kCorner) continue;
            for (const float lap : {-perimeter, 0.0f, perimeter}) {
                const float u = arc[k] + lap;
                if (u < cut.from && u >= best->from - 0.5f * width && u < cut.to)
                    cut.from = std::min(cut.from, u);
                if (u > cut.to && u <= best->to + 0.5f * width && u > cut.from) cut.to = std::max(cut.to, u);
            }
        }
        if (cut.to - cut.from >= 0.5f * perimeter || !across(cut)) cut = *best;
        if (cut.from < 0) cut.from += perimeter, cut.to += perimeter;
        cuts.push_back(cut);
    }
    if (cuts.empty()) return clean;
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.from < b.from; });
    // Two spikes the same stretch would trim: the first only.
    std::vector<Cut> kept;
    for (const Cut& c : cuts) {
        if (!kept.empty() && c.from < kept.back().to) continue;
        if (!kept.empty() && c.to > kept.front().from + perimeter) continue;
        kept.push_back(c);
    }
    // The outline from one place along it to another, both ends included.
    auto stretch = [&](std::vector<glm::vec2>& out, float from, float to) {
        out.push_back(pointAt(from));
        for (std::size_t lap = 0; lap < 3; ++lap) {
            for (std::size_t i = 0; i < n; ++i) {
                const float u = arc[i] + static_cast<float>(lap) * perimeter;
                if (u > from && u < to) out.push_back(p[i]);
            }
        }
        out.push_back(pointAt(to));
    };
    std::vector<glm::vec2> out;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const float from = kept[k].to;
        float to = kept[(k + 1) % kept.size()].from;
        if (to <= from) to += perimeter;
        stretch(out, from, to);
        if (cutOff) {
            std::vector<glm::vec2> tip;
            stretch(tip, kept[k].from, kept[k].to);
            cutOff->push_back(WithoutCollinear(Outline2D(std::move(tip))));
        }
    }
    return WithoutCollinear(Outline2D(std::move(out)));
}
