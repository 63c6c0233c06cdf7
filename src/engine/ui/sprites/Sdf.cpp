/*
 * Builds distance functions as closures. Each factory clamps its inputs and does the work that
 * doesn't depend on the point once, then captures the results by value, so a shape owns its data
 * and outlives the arguments. Combinators take over their child shapes and either move the query
 * point before asking the child or alter the distance that comes back, which lets them nest
 * freely. Shapes with nothing to draw return a huge distance, so a union ignores them.
 */
#include "engine/ui/sprites/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Engine::Sdf {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Dot2(glm::vec2 v) {
    return glm::dot(v, v);
}

// Squared distance from p to the segment a-b.
float SegmentDistance2(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = Dot2(ba);
    // h is how far along a-b the nearest point lies, clamped to the ends; a zero-length segment
    // uses a. For a = (0,0), b = (4,0), p = (6,3), 24/16 clamps to 1 and the result is 2² + 3² =
    // 13.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Dot2(pa - ba * h);
}

}  // namespace

Shape Circle(glm::vec2 center, float radius) {
    return [center, radius](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Shape Ellipse(glm::vec2 center, glm::vec2 radii) {
    // Keeps the division by radii below finite for a flat ellipse.
    radii = glm::max(radii, glm::vec2(1e-4f));
    const float shorter = std::min(radii.x, radii.y);
    return [center, radii, shorter](glm::vec2 p) {
        // Scaling by the shorter radius never overstates the distance: with radii (4,2), a point 8
        // along x gives (2 - 1) * 2 = 2, where the true distance is 4.
        return (glm::length((p - center) / radii) - 1.0f) * shorter;
    };
}

Shape RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius) {
    return RoundedBox(center, halfSize, CornerRadii{radius, radius, radius, radius});
}

Shape RoundedBox(glm::vec2 center, glm::vec2 halfSize, CornerRadii radii) {
    // A negative size would make the upper limit of the clamp below smaller than its lower one,
    // which std::clamp doesn't allow.
    halfSize = glm::max(halfSize, glm::vec2(0.0f));
    const float most = std::min(halfSize.x, halfSize.y);
    auto fit = [most](float r) { return std::clamp(r, 0.0f, most); };
    radii = {fit(radii.bottomLeft), fit(radii.bottomRight), fit(radii.topRight), fit(radii.topLeft)};
    return [center, halfSize, radii](glm::vec2 p) {
        p -= center;
        const float r = p.x > 0.0f ? (p.y > 0.0f ? radii.topRight : radii.bottomRight)
                                   : (p.y > 0.0f ? radii.topLeft : radii.bottomLeft);
        // q is measured from the centre of the corner's arc. With half size (10,5) and r = 2, p =
        // (11,7) gives q = (3,4) and 5 - 2 = 3; the box's centre gives q = (-8,-3) and -3 - 2 =
        // -5.
        const glm::vec2 q = glm::abs(p) - halfSize + r;
        return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
    };
}

Shape Segment(glm::vec2 a, glm::vec2 b, float radius) {
    return [a, b, radius](glm::vec2 p) { return std::sqrt(SegmentDistance2(p, a, b)) - radius; };
}

Shape Polyline(std::vector<glm::vec2> points, float radius) {
    if (points.empty()) return [](glm::vec2) { return 1e9f; };
    return [points = std::move(points), radius](glm::vec2 p) {
        // Starting from the first point makes a single-point line a dot. Comparing squares leaves
        // one square root for the end.
        float best = Dot2(p - points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            best = std::min(best, SegmentDistance2(p, points[i - 1], points[i]));
        return std::sqrt(best) - radius;
    };
}

Shape Polygon(std::vector<glm::vec2> v) {
    if (v.size() < 3) return [](glm::vec2) { return 1e9f; };
    return [v = std::move(v)](glm::vec2 p) {
        // Nearest edge for the size, crossings of a ray along +x for the sign.
        float d = Dot2(p - v[0]);
        float sign = 1.0f;
        // j trails i and starts at the last vertex, so the closing edge is included.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const glm::vec2 e = v[j] - v[i];
            const glm::vec2 w = p - v[i];
            d = std::min(d, SegmentDistance2(p, v[i], v[j]));
            const bool above = p.y >= v[i].y;
            const bool below = p.y < v[j].y;
            const bool left = e.x * w.y > e.y * w.x;
            // Flips for an upward edge with p on its left or a downward edge with p on its right.
            // The half-open y tests count a vertex shared by two edges once. For the square
            // (0,0)..(2,2) and p = (1,1), just the right side flips, giving -1.
            if ((above && below && left) || (!above && !below && !left)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Star(glm::vec2 center, int points, float outerRadius, float innerRadius, float rotation) {
    // Two tips make four vertices, enough for Polygon to accept.
    points = std::max(points, 2);
    std::vector<glm::vec2> v;
    v.reserve(static_cast<std::size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Five points give ten vertices 36 degrees apart: a tip at 90 degrees, a notch at 126, and
        // so on.
        const float a = std::numbers::pi_v<float> * 0.5f + rotation +
                        kTwoPi * static_cast<float>(i) / static_cast<float>(points * 2);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        v.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Polygon(std::move(v));
}

Shape Heart(glm::vec2 center, float height) {
    // The unit heart has its point at the origin and its lobes' tops at y = 0.75 + sqrt(2)/4.
    constexpr float kUnitHeight = 0.75f + std::numbers::sqrt2_v<float> / 4.0f;
    const float scale = std::max(height, 1e-4f) / kUnitHeight;
    const glm::vec2 tip = center - glm::vec2(0.0f, height * 0.5f);
    return [tip, scale](glm::vec2 world) {
        glm::vec2 p = (world - tip) / scale;
        // The heart is symmetric, so the right half answers for both.
        p.x = std::abs(p.x);
        float d;
        // Beyond the line x + y = 1 the nearest edge is the lobe's arc, centred on (0.25, 0.75).
        if (p.x + p.y > 1.0f) {
            d = std::sqrt(Dot2(p - glm::vec2(0.25f, 0.75f))) - std::numbers::sqrt2_v<float> / 4.0f;
        } else {
            // Here the nearest edge is the notch at (0, 1) or the straight side x = y. m projects
            // p onto that side and stops at the tip; points above the side are inside. p = (0,
            // 0.5) gives m = 0.25 and about -0.354.
            const float m = 0.5f * std::max(p.x + p.y, 0.0f);
            d = std::sqrt(std::min(Dot2(p - glm::vec2(0.0f, 1.0f)), Dot2(p - glm::vec2(m)))) *
                (p.x - p.y < 0.0f ? -1.0f : 1.0f);
        }
        return d * scale;
    };
}

Shape Arc(glm::vec2 center, float radius, float thickness, float startAngle, float sweep) {
    // A negative sweep becomes the same arc walked forwards from its other end.
    if (sweep < 0.0f) {
        startAngle += sweep;
        sweep = -sweep;
    }
    const float half = thickness * 0.5f;
    if (sweep >= kTwoPi) return Ring(center, radius, thickness);
    const glm::vec2 a = center + radius * glm::vec2(std::cos(startAngle), std::sin(startAngle));
    const glm::vec2 b =
        center + radius * glm::vec2(std::cos(startAngle + sweep), std::sin(startAngle + sweep));
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - center;
        float rel = std::atan2(q.y, q.x) - startAngle;
        // Wraps the angle into one turn from the start: with a start of 350 degrees, a point at 10
        // gives -340, which becomes 20.
        rel -= kTwoPi * std::floor(rel / kTwoPi);
        if (rel <= sweep) return std::abs(glm::length(q) - radius) - half;
        // Outside the sweep the nearest part is one of the two ends, which rounds the caps.
        return std::sqrt(std::min(Dot2(p - a), Dot2(p - b))) - half;
    };
}

Shape Ring(glm::vec2 center, float radius, float thickness) {
    return [center, radius, half = thickness * 0.5f](glm::vec2 p) {
        return std::abs(glm::length(p - center) - radius) - half;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
    if (shapes.empty()) return [](glm::vec2) { return 1e9f; };
    return [shapes = std::move(shapes)](glm::vec2 p) {
        float d = shapes[0](p);
        for (std::size_t i = 1; i < shapes.size(); ++i) d = std::min(d, shapes[i](p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    // Negating b swaps its inside and outside: a = -3, b = -1 gives 1, so the point is cut away.
    return [a = std::move(from), b = std::move(cut)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape SmoothUnion(Shape a, Shape b, float k) {
    if (k <= 0.0f) return Union(std::move(a), std::move(b));
    return [a = std::move(a), b = std::move(b), k](glm::vec2 p) {
        const float da = a(p), db = b(p);
        // h fades from 1 where both distances are equal to 0 where they differ by k or more,
        // leaving a plain union there. With k = 4 and both distances 1, the result is 1 - 1 = 0,
        // so the edge moves out by k/4.
        const float h = std::max(k - std::abs(da - db), 0.0f) / k;
        return std::min(da, db) - h * h * k * 0.25f;
    };
}

Shape Translate(Shape shape, glm::vec2 offset) {
    return [s = std::move(shape), offset](glm::vec2 p) { return s(p - offset); };
}

Shape Rotate(Shape shape, float angle, glm::vec2 pivot) {
    // Turning the point by -angle turns the shape by +angle. At 90 degrees, a query at (0,1) reads
    // the shape at (1,0).
    const float c = std::cos(-angle), s = std::sin(-angle);
    return [shape = std::move(shape), c, s, pivot](glm::vec2 p) {
        const glm::vec2 q = p - pivot;
        return shape(pivot + glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y));
    };
}

Shape Scale(Shape shape, float factor, glm::vec2 pivot) {
    factor = std::max(factor, 1e-6f);
    return [s = std::move(shape), factor, pivot](glm::vec2 p) {
        // Multiplying back keeps distances in the caller's units: a unit circle scaled by 3, asked
        // 5 from its centre, gives (5/3 - 1) * 3 = 2.
        return s(pivot + (p - pivot) / factor) * factor;
    };
}

Shape Repeat(Shape shape, int count, glm::vec2 center) {
    const float step = kTwoPi / static_cast<float>(std::max(count, 1));
    return [s = std::move(shape), step, center](glm::vec2 p) {
        // Fold the point into the sector around straight up; by symmetry the nearest copy is
        // the one in the point's own sector.
        const glm::vec2 q = p - center;
        float a = std::atan2(q.y, q.x) - std::numbers::pi_v<float> * 0.5f;
        // Removes whole steps to leave the offset from the nearest copy: with four copies, 100
        // degrees becomes 10.
        a -= step * std::round(a / step);
        const float r = glm::length(q);
        // The angle is measured from +y, hence -sin for x and cos for y.
        return s(center + r * glm::vec2(-std::sin(a), std::cos(a)));
    };
}

Shape Inflate(Shape shape, float amount) {
    return [s = std::move(shape), amount](glm::vec2 p) { return s(p) - amount; };
}

Shape Shell(Shape shape, float thickness) {
    return [s = std::move(shape), half = thickness * 0.5f](glm::vec2 p) { return std::abs(s(p)) - half; };
}

}  // namespace Engine::Sdf
