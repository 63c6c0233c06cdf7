/*
 * Builds named toy outlines at a requested size. Some come straight from Outline2D's own builders;
 * the others are described as signed distance fields, put together from blended circles, ellipses,
 * boxes and polygons, and traced into an outline on a grid. A table maps each name to its maker,
 * which runs on the first request for that name. The unit outline is then cached, and every
 * request scales a copy of it to the wanted size.
 */
#include "gameplay/ToyShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "gameplay/PolygonOps.h"

using Engine::Outline2D;

namespace {

constexpr float kPi = 3.14159265358979f;

// ---- signed distances (negative inside), in the shape's own units of about [-1, 1] ----

using Field = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

glm::vec2 Rotate(glm::vec2 p, float degrees) {
    const float a = glm::radians(degrees);
    return {std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y};
}

// Good enough near the boundary, which is all the tracing looks at.
float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 radii, float degrees = 0.0f) {
    // Turning the point back by `degrees` is the same as turning the ellipse forward by it.
    const glm::vec2 q = Rotate(p - c, -degrees);
    // Exact along the short axis and too small along the long one: with radii 0.3 and 0.14, a
    // point 0.03 past the long end gives (1.1 - 1) * 0.14 = 0.014. The sign is right everywhere,
    // and the zero line depends only on that.
    return (glm::length(q / radii) - 1.0f) * std::min(radii.x, radii.y);
}

float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0.0f) {
    // The box is shrunk by `round` here and grown by it again in the return, so the straight sides
    // stay at `half` and only the corners are lost. Polygon differs: its rounding makes the shape
    // larger.
    const glm::vec2 d = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

// Exact distance to a simple polygon, rounded outwards by `round`.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v, float round = 0.0f) {
    // Distances stay squared through the loop, leaving a single square root for the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        // The clamp keeps the nearest point on the edge itself, so past either end the distance is
        // to the corner.
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // An edge flips the sign when the point's height is within its span and the point is on
        // one given side of it; an odd number of flips means inside. The span includes one end and
        // not the other, so a corner shared by two edges is not counted twice. The winding of the
        // points does not matter.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d) - round;
}

// Blends two shapes with a fillet of about k where they meet.
float SmoothUnion(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    // Where the distances differ by k or more, h is 0 or 1 and the result is plainly the smaller
    // one. Where they are equal, h is 0.5 and the result drops by k / 4, which for k = 0.12 pushes
    // the outline out by about 0.03 at the joint.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

float SmoothSubtract(float a, float cut, float k) {
    // Negating a distance swaps inside and outside, so this is a smoothed max(a, -cut): inside `a`
    // and outside `cut`.
    return -SmoothUnion(-a, cut, k);
}

float Union(std::initializer_list<float> values, float k) {
    float out = std::numeric_limits<float>::infinity();
    bool first = true;
    for (float v : values) {
        // The first value is taken as it is, because blending with the infinite start would
        // multiply infinity by zero and give NaN. The rest are blended from left to right.
        out = first ? v : SmoothUnion(out, v, k);
        first = false;
    }
    return out;
}

// Folds the left half onto the right, so one ear, wing or wheel placed at positive x appears on
// both sides.
glm::vec2 MirrorX(glm::vec2 p) {
    return {std::abs(p.x), p.y};
}

float Cat(glm::vec2 p) {
    const glm::vec2 m = MirrorX(p);
    const float face = Ellipse(p, {0.0f, -0.18f}, {1.0f, 0.78f});
    const float ear = Polygon(m, {{0.22f, 0.42f}, {0.92f, 0.12f}, {0.8f, 0.98f}}, 0.07f);
    return SmoothUnion(face, ear, 0.12f);
}

float Bear(glm::vec2 p) {
    const glm::vec2 m = MirrorX(p);
    const float head = Circle(p, {0.0f, -0.12f}, 0.86f);
    const float ear = Circle(m, {0.68f, 0.6f}, 0.33f);
    return SmoothUnion(head, ear, 0.12f);
}

float Fish(glm::vec2 p) {
    const float body = Ellipse(p, {-0.18f, 0.0f}, {0.86f, 0.6f});
    const float tail = Polygon(p, {{0.5f, 0.0f}, {1.02f, -0.62f}, {0.86f, 0.0f}, {1.02f, 0.62f}}, 0.05f);
    // The base of the fin, near y = 0.4, lies inside the body, whose top is above 0.55 there, so
    // only the tip shows and no gap can open.
    const float fin = Polygon(p, {{-0.42f, 0.42f}, {0.12f, 0.4f}, {-0.18f, 0.78f}}, 0.06f);
    return Union({body, tail, fin}, 0.12f);
}

float Butterfly(glm::vec2 p) {
    const glm::vec2 m = MirrorX(p);
    // The negative angle leans the top of the upper wing outwards; the positive one below leans
    // the bottom of the lower wing outwards.
    const float upper = Ellipse(m, {0.5f, 0.32f}, {0.48f, 0.56f}, -25.0f);
    const float lower = Ellipse(m, {0.42f, -0.48f}, {0.36f, 0.4f}, 20.0f);
    const float body = Ellipse(p, {0.0f, -0.05f}, {0.14f, 0.72f});
    return Union({upper, lower, body}, 0.1f);
}

float Apple(glm::vec2 p) {
    const glm::vec2 m = MirrorX(p);
    float apple = SmoothUnion(Circle(m, {0.3f, -0.1f}, 0.7f), Circle(p, {0.0f, -0.2f}, 0.72f), 0.3f);
    // Both dents are cut before the stem and leaf are joined. The top one spans y = 0.58 to 0.98
    // and would otherwise take away most of the stem.
    apple = SmoothSubtract(apple, Circle(p, {0.0f, 0.78f}, 0.2f), 0.12f);
    apple = SmoothSubtract(apple, Circle(p, {0.0f, -1.04f}, 0.14f), 0.08f);
    // Here the point is turned by +12 degrees, so the stem itself leans 12 degrees clockwise.
    const float stem = Box(Rotate(p - glm::vec2(0.04f, 0.66f), 12.0f), {0.0f, 0.0f}, {0.1f, 0.28f}, 0.08f);
    const float leaf = Ellipse(p, {0.36f, 0.86f}, {0.3f, 0.14f}, 28.0f);
    return Union({apple, stem, leaf}, 0.06f);
}

float House(glm::vec2 p) {
    const float body = Box(p, {0.0f, -0.38f}, {0.74f, 0.6f}, 0.1f);
    const float roof = Polygon(p, {{-1.0f, 0.14f}, {1.0f, 0.14f}, {0.0f, 0.98f}}, 0.06f);
    // The chimney starts at y = 0.26, well below the roof's slope at x = 0.5 (0.56), so its foot
    // is buried in the roof.
    const float chimney = Box(p, {0.5f, 0.56f}, {0.13f, 0.3f}, 0.05f);
    return Union({body, roof, chimney}, 0.04f);
}

float Cloud(glm::vec2 p) {
    // The box's rounding equals its half height, so its ends are half circles. Its flat underside
    // at y = -0.56 is just below the lowest circle's -0.54 and forms the base.
    return Union({Circle(p, {-0.56f, -0.1f}, 0.44f), Circle(p, {-0.08f, 0.22f}, 0.56f),
                  Circle(p, {0.5f, 0.06f}, 0.46f), Box(p, {0.0f, -0.32f}, {0.92f, 0.24f}, 0.24f)},
                 0.14f);
}

float Car(glm::vec2 p) {
    const glm::vec2 m = MirrorX(p);
    const float body = Box(p, {0.0f, -0.08f}, {1.0f, 0.3f}, 0.16f);
    const float cabin = Polygon(p, {{-0.62f, 0.12f}, {0.56f, 0.12f}, {0.34f, 0.66f}, {-0.42f, 0.66f}}, 0.1f);
    const float wheel = Circle(m, {0.58f, -0.42f}, 0.27f);
    return Union({body, cabin, wheel}, 0.06f);
}

float Flower(glm::vec2 p) {
    float out = Circle(p, {0.0f, 0.0f}, 0.46f);
    for (int i = 0; i < 6; ++i) {
        // The petals are 60 degrees apart, starting straight up. Neighbouring centres are 0.62
        // apart with radii of 0.38, so petals overlap, and their tips reach 0.62 + 0.38 = 1.
        const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f + 0.5f * kPi;
        out = SmoothUnion(out, Circle(p, 0.62f * glm::vec2(std::cos(a), std::sin(a)), 0.38f), 0.06f);
    }
    return out;
}

// The zero line of a field over [-extent, extent]^2, by marching squares; the longest loop.
Outline2D Trace(const Field& field, float extent = 1.3f, int cells = 200) {
    // There is one more corner than cells each way: 200 cells over 2.6 units have 201 corners,
    // 0.013 apart. The shape must stay inside the grid, or its boundary would run off the edge as
    // an open chain.
    const int n = cells + 1;
    const float step = 2.0f * extent / static_cast<float>(cells);
    std::vector<float> v(static_cast<std::size_t>(n * n));
    auto at = [&](int i, int j) -> float& { return v[static_cast<std::size_t>(j * n + i)]; };
    auto pos = [&](int i, int j) {
        return glm::vec2(-extent + step * static_cast<float>(i), -extent + step * static_cast<float>(j));
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float f = field(pos(i, j));
            if (f == 0.0f) f = 1e-7f;  // no corner exactly on the line
            at(i, j) = f;
        }
    }
    // Edge ids: horizontal edge from (i, j) is 2 * (j * n + i), vertical edge is that + 1.
    auto hEdge = [&](int i, int j) { return 2 * (j * n + i); };
    auto vEdge = [&](int i, int j) { return 2 * (j * n + i) + 1; };
    auto edgePoint = [&](int id) {
        // Undoes the numbering above: halving gives the starting corner, and an even id means the
        // edge runs to the right, an odd one upwards.
        const int base = id / 2, i = base % n, j = base / n;
        const int i2 = (id % 2 == 0) ? i + 1 : i, j2 = (id % 2 == 0) ? j : j + 1;
        const float a = at(i, j), b = at(i2, j2);
        // Called only for edges whose ends differ in sign, so the divisor is not zero and t falls
        // between 0 and 1. With a = -0.01 and b = 0.03, t = 0.25.
        const float t = a / (a - b);
        return pos(i, j) + (pos(i2, j2) - pos(i, j)) * t;
    };
    // Segments oriented with the inside on the left, so loops come out counter-clockwise.
    std::map<int, int> next;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const bool c0 = at(i, j) < 0, c1 = at(i + 1, j) < 0, c2 = at(i + 1, j + 1) < 0,
                       c3 = at(i, j + 1) < 0;
            // Corners counter-clockwise: 0 (i, j), 1 (i+1, j), 2 (i+1, j+1), 3 (i, j+1); edges
            // between them: 0 bottom, 1 right, 2 top, 3 left.
            const int e[4] = {hEdge(i, j), vEdge(i + 1, j), hEdge(i, j + 1), vEdge(i, j)};
            const bool in[4] = {c0, c1, c2, c3};
            int mask = (c0 ? 1 : 0) | (c1 ? 2 : 0) | (c2 ? 4 : 0) | (c3 ? 8 : 0);
            if (mask == 0 || mask == 15) continue;
            // An edge is a key only once: the cell on its other side walks it the opposite way, so
            // where one cell's segment starts the neighbour's ends. That is what chains segments
            // into loops across cells.
            auto link = [&](int from, int to) { next[e[from]] = e[to]; };
            // Two opposite corners are inside, so all four edges are crossed and the corners alone
            // do not say how to pair them. The average at the middle decides: joined, the two
            // segments cut off the outside corners; otherwise each goes round an inside corner.
            if (mask == 5 || mask == 10) {
                const float centre = 0.25f * (at(i, j) + at(i + 1, j) + at(i + 1, j + 1) + at(i, j + 1));
                const bool joined = centre < 0;  // the two inside corners meet through the middle
                if (mask == 5) {
                    if (joined) {
                        link(0, 1), link(2, 3);
                    } else {
                        link(0, 3), link(2, 1);
                    }
                } else {
                    if (joined) {
                        link(3, 0), link(1, 2);
                    } else {
                        link(1, 0), link(3, 2);
                    }
                }
                continue;
            }
            // One crossing in, one out: walking counter-clockwise round the cell, the boundary
            // leaves the inside run at its end and enters it at its start.
            int enter = -1, leave = -1;
            // With only corner 0 inside (mask 1), the bottom edge is `leave` and the left edge is
            // `enter`, so the segment runs from bottom to left with corner 0 on its left.
            for (int k = 0; k < 4; ++k) {
                const bool here = in[k], after = in[(k + 1) % 4];
                if (here && !after) leave = k;  // edge k goes from inside to outside
                if (!here && after) enter = k;  // edge k goes from outside to inside
            }
            // Inside on the left: the segment runs from the edge leaving the inside run to the edge
            // entering it.
            link(leave, enter);
        }
    }
    std::vector<Outline2D> loops;
    // Takes one loop at a time out of the map, erasing each link as it is followed, so the work
    // ends once every link has been used.
    while (!next.empty()) {
        const int first = next.begin()->first;
        std::vector<glm::vec2> pts;
        int id = first;
        while (true) {
            auto it = next.find(id);
            // A chain with no continuation ends here rather than at its start.
            if (it == next.end()) break;
            pts.push_back(edgePoint(id));
            id = it->second;
            next.erase(it);
            if (id == first) break;
        }
        if (pts.size() >= 3) loops.emplace_back(std::move(pts));
    }
    if (loops.empty()) return {};
    auto biggest = std::max_element(loops.begin(), loops.end(), [](const Outline2D& a, const Outline2D& b) {
        return a.Area() < b.Area();
    });
    // The tolerance is about a ninth of a grid step, enough to drop points along nearly straight
    // runs while keeping the curves.
    return PolygonOps::Simplify(biggest->Normalized(), 0.0015f);
}

Outline2D FitTo(const Outline2D& outline, glm::vec2 size) {
    const Engine::Bounds2D b = outline.Bounds();
    if (b.Empty()) return {};
    // Width and height are scaled separately, so the outline fills `size` even if that changes its
    // proportions: bounds of 2 by 1.6 fitted to 4 by 4 are scaled by 2 and 2.5. The result is
    // centred on the origin.
    const glm::vec2 scale = size / b.Size();
    std::vector<glm::vec2> pts;
    pts.reserve(outline.Size());
    for (const glm::vec2& p : outline.Points()) pts.push_back((p - b.Center()) * scale);
    return Outline2D(std::move(pts)).Normalized();
}

// The table holds makers, not outlines, so building it traces nothing. std::less<> lets a
// string_view be looked up without making a string.
const std::map<std::string, std::function<Outline2D()>, std::less<>>& Library() {
    static const std::map<std::string, std::function<Outline2D()>, std::less<>> shapes = {
        {"circle", [] { return Outline2D::Circle(1.0f, 72); }},
        {"square",
         [] {
             return Outline2D::RoundedRectangle({2.0f, 2.0f}, 0.36f, 8);
         }},
        {"heart",
         [] {
             return Outline2D::Heart({2.0f, 1.86f}, 72);
         }},
        {"star", [] { return Outline2D::Star(5, 1.0f, 0.56f).RoundCorners(0.14f, 6); }},
        {"hexagon", [] { return Outline2D::RegularPolygon(6, 1.0f, kPi / 6.0f).RoundCorners(0.16f, 6); }},
        {"cat", [] { return Trace(Cat); }},
        {"bear", [] { return Trace(Bear); }},
        {"fish", [] { return Trace(Fish); }},
        {"butterfly", [] { return Trace(Butterfly); }},
        {"apple", [] { return Trace(Apple); }},
        {"house", [] { return Trace(House); }},
        {"cloud", [] { return Trace(Cloud); }},
        {"car", [] { return Trace(Car); }},
        {"flower", [] { return Trace(Flower); }},
    };
    return shapes;
}

}  // namespace

const std::vector<std::string>& ToyShapes::Names() {
    // Filled once from the sorted map, so the names are in alphabetical order and the returned
    // reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : Library()) out.push_back(name);
        return out;
    }();
    return names;
}

bool ToyShapes::Has(std::string_view name) {
    return Library().find(name) != Library().end();
}

Outline2D ToyShapes::Make(std::string_view name, glm::vec2 size) {
    auto it = Library().find(name);
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (it == Library().end() || !(size.x > 0) || !(size.y > 0)) return {};
    // Tracing is the slow part and the same for every size.
    static std::map<std::string, Outline2D, std::less<>> unitShapes;
    auto cached = unitShapes.find(name);
    // The maker runs only when the name has no cached outline yet.
    if (cached == unitShapes.end()) cached = unitShapes.emplace(std::string(name), it->second()).first;
    // Each size is fitted from the unit outline, never from an earlier result, so rounding errors
    // do not build up.
    return FitTo(cached->second, size);
}
