#include "engine/render/Outline2D.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <utility>

namespace Engine {

namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kMiterLimit = 4.0f;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance below which two points count as one, relative to the outline's size so that shapes in
// millimetres and in metres behave alike.
float Tolerance(const std::vector<glm::vec2>& pts) {
    if (pts.empty()) return 0;
    glm::vec2 lo = pts.front(), hi = pts.front();
    for (auto p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return std::max(hi.x - lo.x, hi.y - lo.y) * 1e-6f;
}

std::vector<glm::vec2> WithoutRepeats(const std::vector<glm::vec2>& pts) {
    float tol = Tolerance(pts);
    std::vector<glm::vec2> out;
    out.reserve(pts.size());
    for (auto p : pts) {
        if (out.empty() || glm::distance(out.back(), p) > tol) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.back(), out.front()) <= tol) out.pop_back();
    return out;
}

}  // namespace

Outline2D Outline2D::Rectangle(glm::vec2 size, glm::vec2 center) {
    glm::vec2 h = glm::abs(size) * 0.5f;
    return Outline2D({center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y),
                      center + glm::vec2(h.x, h.y), center + glm::vec2(-h.x, h.y)});
}

Outline2D Outline2D::RoundedRectangle(glm::vec2 size, float radius, int cornerSegments, glm::vec2 center) {
    glm::vec2 h = glm::abs(size) * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    if (r <= 0 || cornerSegments < 1) return Rectangle(size, center);
    // Counter-clockwise from the bottom-right corner, each corner a quarter turn.
    const glm::vec2 centres[4] = {
        {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
    std::vector<glm::vec2> pts;
    pts.reserve(4 * (cornerSegments + 1));
    for (int c = 0; c < 4; ++c) {
        float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(c);
        for (int s = 0; s <= cornerSegments; ++s) {
            float a = start + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(cornerSegments);
            pts.push_back(center + centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    // Neighbouring corners' arcs may meet in one point; keep it once.
    return Outline2D(WithoutRepeats(pts));
}

Outline2D Outline2D::Circle(float radius, int segments, glm::vec2 center) {
    return RegularPolygon(segments, radius, -0.5f * kPi, center);
}

Outline2D Outline2D::RegularPolygon(int sides, float radius, float rotation, glm::vec2 center) {
    sides = std::max(sides, 3);
    std::vector<glm::vec2> pts;
    pts.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        float a = 0.5f * kPi + rotation + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        pts.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Outline2D(std::move(pts));
}

Outline2D Outline2D::Star(int points, float outerRadius, float innerRadius, float rotation,
                          glm::vec2 center) {
    points = std::max(points, 2);
    std::vector<glm::vec2> pts;
    pts.reserve(2 * points);
    for (int i = 0; i < 2 * points; ++i) {
        float a = 0.5f * kPi + rotation + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        pts.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Outline2D(std::move(pts));
}

Outline2D Outline2D::Heart(glm::vec2 size, int segments, glm::vec2 center) {
    // Two round lobes meeting in a notch, and straight flanks tangent to them down to the tip.
    // Notch and tip are real corners with open angles, so insets and RoundCorners treat them
    // well (a parametric heart has cusps there that fold over at the smallest inset).
    constexpr float a = 0.5f, r = 0.55f, tip = 1.25f;  // lobe centres at (+-a, 0), tip at (0, -tip)
    const int lobeSegments = std::max((segments - 2) / 2, 3);
    const float notchY = std::sqrt(r * r - a * a);
    const glm::vec2 tipPoint(0, -tip);
    // Angle on the left lobe (centre (-a, 0)) of the flank's tangent point; the right mirrors it.
    const glm::vec2 toTip = tipPoint - glm::vec2(-a, 0);
    const float tangent = std::atan2(toTip.y, toTip.x) - std::acos(r / glm::length(toTip));
    const float leftFrom = std::atan2(notchY, a), leftTo = tangent + 2 * kPi;

    std::vector<glm::vec2> pts;
    pts.reserve(2 * lobeSegments + 2);
    for (int i = 0; i <= lobeSegments; ++i) {
        float t = leftFrom + (leftTo - leftFrom) * static_cast<float>(i) / static_cast<float>(lobeSegments);
        pts.push_back(glm::vec2(-a, 0) + r * glm::vec2(std::cos(t), std::sin(t)));
    }
    pts.push_back(tipPoint);
    // The right lobe is the left one mirrored, walked the other way to stay counter-clockwise.
    for (int i = lobeSegments; i >= 1; --i) {
        glm::vec2 p = pts[static_cast<std::size_t>(i)];
        pts.emplace_back(-p.x, p.y);
    }
    Outline2D raw(std::move(pts));
    Bounds2D b = raw.Bounds();
    glm::vec2 scale = glm::abs(size) / b.Size();
    return raw.Translated(-b.Center()).Scaled(scale).Translated(center);
}

float Outline2D::SignedArea() const {
    double sum = 0;
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = m_points[i];
        const glm::vec2& b = m_points[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

float Outline2D::Area() const {
    return std::abs(SignedArea());
}

float Outline2D::Perimeter() const {
    float sum = 0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        sum += glm::distance(m_points[i], m_points[(i + 1) % m_points.size()]);
    }
    return sum;
}

Bounds2D Outline2D::Bounds() const {
    if (m_points.empty()) return {};
    Bounds2D b{m_points.front(), m_points.front()};
    for (auto p : m_points) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool Outline2D::Contains(glm::vec2 point) const {
    bool inside = false;
    const std::size_t n = m_points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 a = m_points[i], b = m_points[j];
        if ((a.y > point.y) != (b.y > point.y)) {
            float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

bool Outline2D::IsSimple() const {
    // Repeats (as Offset leaves where it collapses a feature) are one point, not an edge.
    const std::vector<glm::vec2> pts = WithoutRepeats(m_points);
    const std::size_t n = pts.size();
    if (n < 3) return false;
    const float tol = Tolerance(pts), eps = tol * tol * 1e6f;
    auto side = [&](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        float c = Cross(b - a, p - a);
        return c > eps ? 1 : (c < -eps ? -1 : 0);
    };
    auto within = [&](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        return p.x >= std::min(a.x, b.x) - tol && p.x <= std::max(a.x, b.x) + tol &&
               p.y >= std::min(a.y, b.y) - tol && p.y <= std::max(a.y, b.y) + tol;
    };
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = pts[i], b = pts[(i + 1) % n];
        // Neighbouring edges share a point, so start two edges on and stop before wrapping round.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            glm::vec2 c = pts[j], d = pts[(j + 1) % n];
            int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (s1 * s2 < 0 && s3 * s4 < 0) return false;
            // Touching or running along each other (a pinch, or two sides folded onto one line).
            if ((s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) ||
                (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b)))
                return false;
        }
    }
    return true;
}

Outline2D Outline2D::Normalized() const {
    Outline2D out(WithoutRepeats(m_points));
    return out.SignedArea() < 0 ? out.Reversed() : out;
}

Outline2D Outline2D::Reversed() const {
    return Outline2D({m_points.rbegin(), m_points.rend()});
}

Outline2D Outline2D::Translated(glm::vec2 by) const {
    auto pts = m_points;
    for (auto& p : pts) p += by;
    return Outline2D(std::move(pts));
}

Outline2D Outline2D::Scaled(glm::vec2 by) const {
    auto pts = m_points;
    for (auto& p : pts) p *= by;
    Outline2D out(std::move(pts));
    // A mirror flips the winding; keep the outline's orientation as it was.
    return (by.x * by.y < 0) ? out.Reversed() : out;
}

Outline2D Outline2D::RoundCorners(float radius, int segments) const {
    auto pts = WithoutRepeats(m_points);
    const std::size_t n = pts.size();
    if (n < 3 || radius <= 0 || segments < 1) return *this;
    std::vector<glm::vec2> out;
    out.reserve(n * (segments + 1));
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 p = pts[i];
        glm::vec2 d1 = pts[(i + n - 1) % n] - p, d2 = pts[(i + 1) % n] - p;
        float l1 = glm::length(d1), l2 = glm::length(d2);
        glm::vec2 e1 = d1 / l1, e2 = d2 / l2;
        float angle = std::acos(std::clamp(glm::dot(e1, e2), -1.0f, 1.0f));
        // Arc steps as for a quarter turn split into `segments`. A corner turning less than one
        // step (a point on a curve already) is left alone, and a needle has no room for an arc.
        const float turn = kPi - angle;
        const int steps =
            static_cast<int>(std::ceil(turn / (0.5f * kPi) * static_cast<float>(segments) - 1e-3f));
        if (turn < 0.5f * kPi / static_cast<float>(segments) || angle < 1e-4f) {
            out.push_back(p);
            continue;
        }
        float half = 0.5f * angle;
        float r = radius;
        float tangent = r / std::tan(half);
        float room = 0.5f * std::min(l1, l2);
        if (tangent > room) {
            tangent = room;
            r = tangent * std::tan(half);
        }
        glm::vec2 centre = p + glm::normalize(e1 + e2) * (r / std::sin(half));
        glm::vec2 t1 = p + e1 * tangent - centre, t2 = p + e2 * tangent - centre;
        float a1 = std::atan2(t1.y, t1.x);
        // The arc turns the short way, which is counter-clockwise at convex corners of a
        // counter-clockwise outline and clockwise at concave ones.
        float sweep = std::atan2(Cross(t1, t2), glm::dot(t1, t2));
        for (int s = 0; s <= steps; ++s) {
            float a = a1 + sweep * static_cast<float>(s) / static_cast<float>(steps);
            out.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return Outline2D(WithoutRepeats(out));
}

Outline2D Outline2D::Offset(float distance) const {
    const std::size_t n = m_points.size();
    if (n < 3 || distance == 0) return *this;
    const float tol = Tolerance(m_points);
    const float orientation = SignedArea() >= 0 ? 1.0f : -1.0f;
    // Direction of the nearest distinct neighbour, so repeated points do not break the normals.
    auto towards = [&](std::size_t i, bool forward) {
        for (std::size_t k = 1; k < n; ++k) {
            std::size_t j = forward ? (i + k) % n : (i + n - k) % n;
            glm::vec2 d = m_points[j] - m_points[i];
            if (glm::length(d) > tol) return glm::normalize(d);
        }
        return glm::vec2(0.0f);
    };
    std::vector<glm::vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 in = -towards(i, false), next = towards(i, true);
        glm::vec2 n1 = orientation * glm::vec2(in.y, -in.x), n2 = orientation * glm::vec2(next.y, -next.x);
        // Where the two offset edges close in on each other (a convex corner moving in, a concave
        // one moving out) the corner must go all the way to where they meet, or the outline
        // crosses itself; elsewhere the miter only grows a spike, which is capped.
        bool convex = orientation * Cross(in, next) > 0;
        bool closing = convex == (distance < 0);
        float denom = std::max(1.0f + glm::dot(n1, n2), 1e-6f);
        glm::vec2 miter = (n1 + n2) / denom;
        if (glm::length(n1 + n2) < 1e-3f) miter = in * (closing ? 1.0f / std::sqrt(denom) : kMiterLimit);
        float len = glm::length(miter);
        if (!closing && len > kMiterLimit) miter *= kMiterLimit / len;
        out[i] = m_points[i] + miter * distance;
    }

    // Features smaller than the distance (a fillet tighter than an inset, a short edge at a
    // sharp turn) come out as edges running backwards, a local fold. Collapse each such run of
    // edges onto the point where the offset edges either side of it meet, as a true offset
    // would; the points stay (repeated) so every offset point still answers to its source point.
    auto edge = [&](std::size_t i) { return m_points[(i + 1) % n] - m_points[i]; };
    auto flipped = [&](std::size_t i) {
        return glm::dot(out[(i + 1) % n] - out[i], edge(i)) < 0 && glm::length(edge(i)) > tol;
    };
    auto collapsed = [&](std::size_t i) { return glm::length(out[(i + 1) % n] - out[i]) <= tol; };
    for (std::size_t pass = 0; pass < n; ++pass) {
        std::size_t first = n;
        for (std::size_t i = 0; i < n && first == n; ++i)
            if (flipped(i)) first = i;
        if (first == n) break;
        // Grow the run over neighbouring folded or already collapsed edges.
        std::size_t before = 0, after = 0;
        while (before + after + 3 < n &&
               (flipped((first + n - before - 1) % n) || collapsed((first + n - before - 1) % n)))
            ++before;
        while (before + after + 3 < n &&
               (flipped((first + after + 1) % n) || collapsed((first + after + 1) % n)))
            ++after;
        const std::size_t start = (first + n - before) % n, count = before + after + 1;  // edges in the run
        const std::size_t prevEdge = (start + n - 1) % n, nextEdge = (start + count) % n;
        auto offsetLine = [&](std::size_t i) {
            glm::vec2 d = edge(i);
            glm::vec2 nrm =
                glm::length(d) > tol ? orientation * glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(0);
            return std::pair{m_points[i] + nrm * distance, d};
        };
        auto [p1, d1] = offsetLine(prevEdge);
        auto [p2, d2] = offsetLine(nextEdge);
        glm::vec2 mean(0.0f);
        for (std::size_t k = 0; k <= count; ++k) mean += out[(start + k) % n];
        mean /= static_cast<float>(count + 1);
        glm::vec2 meet = mean;
        float denom = Cross(d1, d2);
        bool lines = glm::length(d1) > tol && glm::length(d2) > tol;
        if (lines && std::abs(denom) > 1e-12f * glm::length(d1) * glm::length(d2)) {
            glm::vec2 candidate = p1 + d1 * (Cross(p2 - p1, d2) / denom);
            // Nearly parallel neighbours meet far off; the run's middle is the better guess then.
            if (glm::distance(candidate, mean) <= kMiterLimit * std::abs(distance)) meet = candidate;
        }
        for (std::size_t k = 0; k <= count; ++k) out[(start + k) % n] = meet;
    }
    return Outline2D(std::move(out));
}

std::vector<std::uint32_t> Outline2D::Triangulate() const {
    return Triangulate({});
}

std::vector<std::uint32_t> Outline2D::Triangulate(const std::vector<Outline2D>& holes) const {
    std::vector<std::uint32_t> out;
    if (m_points.size() < 3) return out;

    // Doubles: long thin ears of finely segmented arcs are where floats start to disagree.
    std::vector<glm::dvec2> p(m_points.begin(), m_points.end());
    std::vector<glm::vec2> all = m_points;
    for (const auto& hole : holes) {
        if (hole.Size() < 3) continue;
        p.insert(p.end(), hole.m_points.begin(), hole.m_points.end());
        all.insert(all.end(), hole.m_points.begin(), hole.m_points.end());
    }
    double extent = static_cast<double>(Tolerance(all)) * 1e6;
    const double eps = extent * extent * 1e-12;
    auto cross = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::dvec2 u = p[b] - p[a], v = p[c] - p[a];
        return u.x * v.y - u.y * v.x;
    };

    const std::size_t n = m_points.size();
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
    if (SignedArea() < 0) std::reverse(ring.begin(), ring.end());

    // Holes join the outer boundary one at a time through a slit to a vertex they can see, so the
    // ring stays one (weakly simple) polygon for the ear clipper. Taking the holes from the right
    // means the ray from each one's rightmost point meets only the outline and holes already
    // joined, never one still to come.
    struct HoleRing {
        std::vector<std::uint32_t> ring;  // clockwise, starting at the rightmost point
        double maxX;
    };
    std::vector<HoleRing> holeRings;
    std::uint32_t first = static_cast<std::uint32_t>(n);
    for (const auto& hole : holes) {
        if (hole.Size() < 3) continue;
        const auto m = static_cast<std::uint32_t>(hole.Size());
        std::vector<std::uint32_t> hr(m);
        for (std::uint32_t i = 0; i < m; ++i) hr[i] = first + i;
        if (hole.SignedArea() > 0) std::reverse(hr.begin(), hr.end());
        auto right = std::max_element(hr.begin(), hr.end(), [&](std::uint32_t a, std::uint32_t b) {
            return p[a].x < p[b].x || (p[a].x == p[b].x && p[a].y < p[b].y);
        });
        const double maxX = p[*right].x;
        std::rotate(hr.begin(), right, hr.end());
        holeRings.push_back({std::move(hr), maxX});
        first += m;
    }
    std::stable_sort(holeRings.begin(), holeRings.end(),
                     [](const HoleRing& a, const HoleRing& b) { return a.maxX > b.maxX; });

    // Whether direction d from ring corner k points into the polygon's inside at that corner.
    auto opensTowards = [&](std::size_t k, glm::dvec2 d) {
        const std::size_t m = ring.size();
        glm::dvec2 c = p[ring[k]], a = p[ring[(k + m - 1) % m]] - c, b = p[ring[(k + 1) % m]] - c;
        auto cr = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
        // Inside lies to the left of the edges, i.e. counter-clockwise from b round to a.
        if (cr(b, a) >= 0) return cr(b, d) > 0 && cr(d, a) > 0;  // convex corner
        return !(cr(a, d) >= 0 && cr(d, b) >= 0);                // reflex corner
    };
    for (const auto& hole : holeRings) {
        const glm::dvec2 h = p[hole.ring.front()];
        const std::size_t m = ring.size();
        // The nearest crossing of a ray from h towards +x with the ring so far.
        double bestX = std::numeric_limits<double>::infinity();
        std::size_t bestEdge = m;
        for (std::size_t i = 0; i < m; ++i) {
            glm::dvec2 a = p[ring[i]], b = p[ring[(i + 1) % m]];
            if ((a.y > h.y) == (b.y > h.y)) continue;
            double x = a.x + (h.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= h.x && x < bestX) {
                bestX = x;
                bestEdge = i;
            }
        }
        if (bestEdge == m) continue;  // not inside the outline: leave it out
        const glm::dvec2 hit(bestX, h.y);
        const std::size_t edgeEnd = (bestEdge + 1) % m;
        const double near = std::sqrt(eps);
        std::size_t target = p[ring[bestEdge]].x > p[ring[edgeEnd]].x ? bestEdge : edgeEnd;
        if (glm::distance(hit, p[ring[bestEdge]]) <= near) target = bestEdge;
        if (glm::distance(hit, p[ring[edgeEnd]]) <= near) target = edgeEnd;
        // Unless the ray hit a vertex, one poking into the triangle (h, hit, target) may hide the
        // target; of those, the one closest in angle to the ray is visible.
        const glm::dvec2 t = p[ring[target]];
        if (glm::distance(hit, t) > near) {
            auto side = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 q) {
                return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            };
            const double orient = side(h, hit, t) >= 0 ? 1.0 : -1.0;
            double bestAngle = std::numeric_limits<double>::infinity(), bestDist = bestAngle;
            for (std::size_t k = 0; k < m; ++k) {
                glm::dvec2 q = p[ring[k]];
                if (q == t) continue;
                if (orient * side(h, hit, q) < -eps || orient * side(hit, t, q) < -eps ||
                    orient * side(t, h, q) < -eps)
                    continue;
                if (q.x < h.x) continue;
                double angle = std::atan2(std::abs(q.y - h.y), q.x - h.x), dist = glm::distance(q, h);
                if (angle < bestAngle - 1e-12 || (angle <= bestAngle + 1e-12 && dist < bestDist)) {
                    bestAngle = angle;
                    bestDist = dist;
                    target = k;
                }
            }
        }
        // A point already joined to a hole is on the ring twice; the slit must leave from the
        // copy whose corner opens towards the hole.
        for (std::size_t k = 0; k < m; ++k) {
            if (p[ring[k]] == p[ring[target]] && opensTowards(k, h - p[ring[k]])) {
                target = k;
                break;
            }
        }
        std::vector<std::uint32_t> joined;
        joined.reserve(m + hole.ring.size() + 2);
        joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(target) + 1);
        joined.insert(joined.end(), hole.ring.begin(), hole.ring.end());
        joined.push_back(hole.ring.front());
        joined.push_back(ring[target]);
        joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(target) + 1, ring.end());
        ring = std::move(joined);
    }
    out.reserve(3 * ring.size());

    auto isEar = [&](std::size_t prev, std::size_t cur, std::size_t next) {
        std::uint32_t a = ring[prev], b = ring[cur], c = ring[next];
        for (std::size_t j = 0; j < ring.size(); ++j) {
            if (j == prev || j == cur || j == next) continue;
            std::uint32_t q = ring[j];
            // A point touching a corner (a pinch, or the far end of a slit) does not block the ear.
            if (p[q] == p[a] || p[q] == p[b] || p[q] == p[c]) continue;
            if (cross(a, b, q) >= -eps && cross(b, c, q) >= -eps && cross(c, a, q) >= -eps) return false;
        }
        return true;
    };

    std::size_t start = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        bool clipped = false;
        // Walk on from the last clip rather than restarting, so arcs become strips, not fans.
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            std::size_t cur = (start + k) % m, prev = (cur + m - 1) % m, next = (cur + 1) % m;
            double c = cross(ring[prev], ring[cur], ring[next]);
            if (std::abs(c) <= eps) {
                // A point on a straight run stays until a neighbour's ear takes it in, so no
                // triangle edge passes by it (a crack in a mesh); a needle tip or a repeat goes.
                if (glm::dot(p[ring[cur]] - p[ring[prev]], p[ring[next]] - p[ring[cur]]) > 0) continue;
            } else if (c < 0 || !isEar(prev, cur, next)) {
                continue;
            } else {
                out.insert(out.end(), {ring[prev], ring[cur], ring[next]});
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cur));
            start = cur % ring.size();
            clipped = true;
        }
        if (!clipped) {
            // Only a self-crossing outline gets here; cut its most convex corner so we finish.
            std::size_t best = 0;
            double bestCross = -1e300;
            for (std::size_t cur = 0; cur < m; ++cur) {
                double c = cross(ring[(cur + m - 1) % m], ring[cur], ring[(cur + 1) % m]);
                if (c > bestCross) {
                    bestCross = c;
                    best = cur;
                }
            }
            if (bestCross > eps)
                out.insert(out.end(), {ring[(best + m - 1) % m], ring[best], ring[(best + 1) % m]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
            start = best % ring.size();
        }
    }
    if (cross(ring[0], ring[1], ring[2]) > eps) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace Engine
