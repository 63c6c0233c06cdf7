/*
 * Turns a mesh into a white texture whose alpha is a blurred silhouette. Build lays a grid over
 * the mesh's x-y bounds plus a margin, Fill marks the samples its triangles cover, and FillHoles
 * closes enclosed gaps. The samples are then averaged to one coverage value a texel, blurred at
 * two widths, and the weighted sum becomes the alpha. The helpers share no state: they pass
 * row-major buffers indexed y * w + x, so the sizes handed along must match the buffers.
 */
#include "engine/render/ShadowMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// Twice the signed area of triangle a, b, p, positive when p lies left of the line from a to b:
// (0,0), (4,0), (0,3) gives 12.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Marks every sample inside one of the mesh's triangles projected onto the grid.
void Fill(const Mesh& mesh, glm::vec2 origin, glm::vec2 toGrid, int w, int h, std::vector<std::uint8_t>& in) {
    const std::size_t vertices = mesh.positions.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec2 p[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[i + static_cast<std::size_t>(k)];
            // One bad index keeps valid false for the rest of the triangle, so positions is not
            // read out of range and the whole triangle is skipped.
            valid = valid && v < vertices;
            if (valid) p[k] = (glm::vec2(mesh.positions[v]) - origin) * toGrid;
        }
        if (!valid) continue;
        const float area = Edge(p[0], p[1], p[2]);
        if (std::abs(area) < 1e-6f) continue;  // a side wall, seen edge-on
        // Swapping two corners makes the winding counter-clockwise, so faces pointing either way
        // fill and the inside is left of each edge below.
        if (area < 0) std::swap(p[1], p[2]);
        const glm::vec2 lo = glm::min(p[0], glm::min(p[1], p[2]));
        const glm::vec2 hi = glm::max(p[0], glm::max(p[1], p[2]));
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(hi.x)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(hi.y)));
        // Row by row, each edge bounds the span of sample centres inside: thin slivers of a bevel
        // cost their rows, not their whole bounding box.
        for (int y = y0; y <= y1; ++y) {
            const float qy = static_cast<float>(y) + 0.5f;
            float from = static_cast<float>(x0), to = static_cast<float>(x1) + 1.0f;
            for (int e = 0; e < 3; ++e) {
                const glm::vec2 a = p[e], b = p[(e + 1) % 3];
                // A point x on this row is inside the edge when dy * x <= c, so the sign of dy
                // decides whether c / dy limits the right or the left end. For an edge from (4,0)
                // up to (4,4), dy is 4 and c is 16: the span ends at 4.
                const float dy = b.y - a.y, c = (b.x - a.x) * (qy - a.y) + dy * a.x;
                if (dy > 0) {
                    to = std::min(to, c / dy);
                } else if (dy < 0) {
                    from = std::max(from, c / dy);
                } else if (c < 0) {
                    // A horizontal edge cannot limit x; when the row lies on its outer side, the
                    // span is made empty and stays so.
                    to = from - 1.0f;
                }
            }
            // Sample x has its centre at x + 0.5, hence the half: a span from 1.2 to 4.0 gives
            // first 1 and last 3.
            const int first = std::max(x0, static_cast<int>(std::ceil(from - 0.5f)));
            const int last = std::min(x1, static_cast<int>(std::floor(to - 0.5f)));
            for (int x = first; x <= last; ++x) in[static_cast<std::size_t>(y * w + x)] = 1;
        }
    }
}

// Fills every empty region the border cannot reach through empty samples.
void FillHoles(int w, int h, std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> outside(in.size(), 0);
    std::vector<int> open;
    auto visit = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y * w + x);
        if (in[i] || outside[i]) return;
        // Marked when pushed rather than when popped, so a sample enters the stack once.
        outside[i] = 1;
        open.push_back(y * w + x);
    };
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        const int x = i % w, y = i / w;
        if (x > 0) visit(x - 1, y);
        if (x + 1 < w) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < h) visit(x, y + 1);
    }
    // What the flood did not reach is either covered or enclosed, and both become 1.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = outside[i] ? 0 : 1;
}

std::vector<float> Kernel(float sigma) {
    // Cut off at three deviations: a sigma of 0.5 gives radius 2 and five weights.
    const int radius = static_cast<int>(std::ceil(3.0f * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float v = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        k[static_cast<std::size_t>(i + radius)] = v;
        sum += v;
    }
    // The weights now add up to 1, so a fully covered area keeps its value despite the cut tails.
    for (float& v : k) v /= sum;
    return k;
}

// One pass of a separable blur along x (step 1) or y (step w); beyond the edge is clear.
void Blur(const std::vector<float>& src, std::vector<float>& dst, int w, int h, bool alongX, float sigma) {
    const std::vector<float> k = Kernel(sigma);
    const int radius = static_cast<int>(k.size() / 2);
    const int n = alongX ? w : h, lines = alongX ? h : w;
    const std::size_t step = alongX ? 1 : static_cast<std::size_t>(w);
    for (int line = 0; line < lines; ++line) {
        const std::size_t start =
            alongX ? static_cast<std::size_t>(line * w) : static_cast<std::size_t>(line);
        for (int i = 0; i < n; ++i) {
            // The kernel is clipped to the line without rescaling its weights, so what lies beyond
            // counts as zero. src and dst must be different buffers, since later texels still read
            // the unblurred neighbours.
            const int from = std::max(-radius, -i), to = std::min(radius, n - 1 - i);
            float sum = 0;
            for (int t = from; t <= to; ++t) {
                sum += k[static_cast<std::size_t>(t + radius)] *
                       src[start + static_cast<std::size_t>(i + t) * step];
            }
            dst[start + static_cast<std::size_t>(i) * step] = sum;
        }
    }
}

}  // namespace

ShadowMask ShadowMask::Build(const Mesh& mesh, float softness, int resolution) {
    const Bounds& bounds = mesh.GetBounds();
    const glm::vec2 size = glm::max(glm::vec2(bounds.Size()), glm::vec2(0.0f));
    const float sigma = std::max(softness, 0.0f);
    // The lower limit keeps the region above zero for a mesh without extent; it is a divisor
    // below.
    const float longest = std::max({size.x, size.y, 1e-4f});
    // Three deviations of blur fade the edge to nothing; a little more keeps it off the border.
    const float margin = 3.0f * sigma + 0.03f * longest;
    const glm::vec2 region = size + 2.0f * margin;
    const float regionLong = std::max(region.x, region.y);
    resolution = std::max(resolution, 8);
    auto texels = [&](float side) {
        // The longer side gets the full resolution and the other its share, but at least 8: a 2 x
        // 1 region at 96 gives 96 x 48.
        return std::max(8, static_cast<int>(std::lround(static_cast<float>(resolution) * side / regionLong)));
    };
    const int w = texels(region.x), h = texels(region.y);
    // Rounding the counts can leave texels not quite square, so the blur is converted to texels
    // separately for each axis.
    const glm::vec2 texel = region / glm::vec2(w, h);

    // Coverage from 2x2 samples a texel, holes filled at that finer grain.
    const int sw = 2 * w, sh = 2 * h;
    const glm::vec2 origin = glm::vec2(bounds.center) - 0.5f * region;
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(sw * sh), 0);
    Fill(mesh, origin, glm::vec2(sw, sh) / region, sw, sh, inside);
    FillHoles(sw, sh, inside);
    std::vector<float> cover(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto at = [&](int dx, int dy) {
                return static_cast<float>(inside[static_cast<std::size_t>((2 * y + dy) * sw + 2 * x + dx)]);
            };
            cover[static_cast<std::size_t>(y * w + x)] = 0.25f * (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1));
        }
    }

    // A tight dark rim where the caster meets the table, under a wider, fainter penumbra. At least
    // half a texel of blur each, so an edge never shows its texels.
    auto blurred = [&](float deviation) {
        std::vector<float> pass(cover.size()), out(cover.size());
        Blur(cover, pass, w, h, true, std::max(0.5f, deviation / texel.x));
        Blur(pass, out, w, h, false, std::max(0.5f, deviation / texel.y));
        return out;
    };
    const std::vector<float> tight = blurred(0.35f * sigma), wide = blurred(sigma);

    // Each byte starts at 255, which leaves the colour white; the loop writes alpha alone.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 255);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        // Deep inside, both blurs are near 1 and their sum of 1.4 is clamped to 1. On a long
        // straight edge both are near 0.5, which gives about 0.7.
        const float a = std::clamp(0.5f * tight[i] + 0.9f * wide[i], 0.0f, 1.0f);
        px[i * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }

    ShadowMask mask;
    mask.m_texture = std::make_shared<Texture>(w, h, std::move(px), "contact-shadow " + mesh.name);
    mask.m_center = glm::vec2(bounds.center);
    mask.m_size = region;
    return mask;
}

}  // namespace Engine
