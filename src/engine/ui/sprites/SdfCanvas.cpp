/*
 * Rasterises distance shapes into a buffer of premultiplied float colours, then converts it to
 * straight-alpha bytes or a texture. Draw lays down the optional shadow, then the face with its
 * bottom band and outline; each call composites over what is already there, so call order is
 * stacking order. Shapes are sampled in pixel units at pixel centres or on a finer grid inside
 * each pixel. ForEachTile skips blocks too far from a shape to be touched.
 */
#include "engine/ui/sprites/SdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace Engine {

namespace {

// With colour already multiplied by alpha, samples can be averaged, and layers blended, without
// clear ones tinting the result.
glm::vec4 Premultiply(glm::vec4 c) {
    return {glm::vec3(c) * c.a, c.a};
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// m_pixels is sized from m_width and m_height, so those members must be declared before it.
SdfCanvas::SdfCanvas(int width, int height, int supersample)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_supersample(std::clamp(supersample, 1, 8)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), glm::vec4(0.0f)) {}

// A smooth ramp of the given width centred on the edge: 1 at -width/2, 0.5 on the edge, 0 at
// +width/2. Width 2 and distance 0.5 give t = 0.25 and about 0.156.
float SdfCanvas::Coverage(float distance, float width) {
    const float t = std::clamp(0.5f - distance / std::max(width, 1e-6f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Source-over for a premultiplied src; x and y must be inside the canvas, as they aren't checked
// here. Half-opaque red (0.5,0,0,0.5) over solid blue gives (0.5,0,0.5,1).
void SdfCanvas::Composite(int x, int y, glm::vec4 src) {
    glm::vec4& dst = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                              static_cast<std::size_t>(x)];
    dst = src + dst * (1.0f - src.a);
}

void SdfCanvas::Draw(const Sdf::Shape& shape, const ShapeStyle& style) {
    if (!shape) return;
    // The shadow goes first so that the face covers it.
    if (style.shadow) DrawShadow(shape, *style.shadow);

    const int n = m_supersample;
    const float aa = 1.0f / static_cast<float>(n);
    const float weight = 1.0f / static_cast<float>(n * n);
    // A sample this far outside covers nothing, and neither does any other sample of its pixel.
    const float reach = 0.5f * aa + 0.75f;

    auto faceColor = [&](glm::vec2 p) {
        // A paint function wins over a gradient, and a gradient over the plain fill.
        if (style.paint) return style.paint(p);
        if (style.gradient) {
            const VerticalGradient& g = *style.gradient;
            const float span = g.y1 - g.y0;
            const float t = span != 0.0f ? std::clamp((p.y - g.y0) / span, 0.0f, 1.0f) : 0.0f;
            return glm::mix(g.bottom, g.top, t);
        }
        return style.fill;
    };

    // Premultiplied colour of one sample at p, at distance d, times its coverage.
    auto shade = [&](glm::vec2 p, float d) {
        const float cover = Coverage(d, aa);
        if (cover <= 0.0f) return glm::vec4(0.0f);
        glm::vec4 c = Premultiply(faceColor(p));
        if (style.bottomEdge) {
            // The face is the overlap of the shape with a copy raised by depth; what the copy
            // leaves bare takes the edge colour. With depth 4 and a flat bottom at y = 0, a sample
            // at y = 2 is 2 outside the copy, so it belongs to the band.
            const float face = std::max(d, shape(p - glm::vec2(0.0f, style.bottomEdge->depth)));
            c = glm::mix(Premultiply(style.bottomEdge->color), c, Coverage(face, aa));
        }
        if (style.outline) {
            // The outline lies inside the edge and covers the band. With width 3, d = -1 gives 2,
            // so outline; d = -5 gives -2, so face.
            c = glm::mix(Premultiply(style.outline->color), c, Coverage(d + style.outline->width, aa));
        }
        return c * cover;
    };
    // Away from every edge (the outline's and the bottom band's too) all samples of a pixel
    // agree, so one at the centre stands for them.
    auto settled = [&](glm::vec2 p, float d) {
        if (d > -reach) return false;
        if (style.outline && std::abs(d + style.outline->width) <= reach) return false;
        if (style.bottomEdge &&
            std::abs(std::max(d, shape(p - glm::vec2(0.0f, style.bottomEdge->depth)))) <= reach)
            return false;
        return true;
    };

    ForEachTile(reach, shape, [&](int x, int y) {
        const glm::vec2 corner(static_cast<float>(x), static_cast<float>(y));
        const glm::vec2 centre = corner + 0.5f;
        const float dc = shape(centre);
        if (dc > reach) return;
        // With one sample per pixel, the grid below would land on the centre anyway.
        if (n == 1 || settled(centre, dc)) {
            const glm::vec4 c = shade(centre, dc);
            if (c.a > 0.0f) Composite(x, y, c);
            return;
        }
        // Averages an n by n grid of samples; n = 2 puts them at 0.25 and 0.75 on each axis, each
        // weighing a quarter.
        glm::vec4 sum(0.0f);
        for (int sy = 0; sy < n; ++sy) {
            for (int sx = 0; sx < n; ++sx) {
                const glm::vec2 p =
                    corner + (glm::vec2(static_cast<float>(sx), static_cast<float>(sy)) + 0.5f) * aa;
                sum += shade(p, shape(p));
            }
        }
        if (sum.a > 0.0f) Composite(x, y, sum * weight);
    });
}

void SdfCanvas::ForEachTile(float reach, const Sdf::Shape& distance,
                            const std::function<void(int, int)>& pixel) {
    // Distances never overstate how far the edge is, so a tile whose centre is further than its
    // half diagonal (plus the reach) from the shape has nothing to paint.
    constexpr int kTile = 8;
    // Half the diagonal of an 8-pixel tile is about 5.657, and 0.7072 rounds it up slightly. A
    // shape that overstated its distance would lose whole tiles here.
    const float skip = static_cast<float>(kTile) * 0.7072f + reach;
    for (int ty = 0; ty < m_height; ty += kTile) {
        for (int tx = 0; tx < m_width; tx += kTile) {
            const glm::vec2 centre(static_cast<float>(tx) + kTile * 0.5f,
                                   static_cast<float>(ty) + kTile * 0.5f);
            if (distance(centre) > skip) continue;
            // The limits trim tiles that overhang the canvas: at width 20 the third tile covers x
            // = 16 to 19.
            for (int y = ty; y < std::min(ty + kTile, m_height); ++y)
                for (int x = tx; x < std::min(tx + kTile, m_width); ++x) pixel(x, y);
        }
    }
}

void SdfCanvas::DrawShadow(const Sdf::Shape& shape, const DropShadow& shadow) {
    if (!shape) return;
    // At least one pixel of ramp keeps a hard shadow antialiased with a single sample per pixel.
    const float soft = std::max(shadow.softness, 1.0f);
    // Captures by reference, so it must not outlive this call. A positive spread grows the shadow.
    const Sdf::Shape cast = [&](glm::vec2 p) { return shape(p - shadow.offset) - shadow.spread; };
    // Coverage reaches zero half the softness outside the edge, so nothing further out needs a
    // visit.
    ForEachTile(soft * 0.5f, cast, [&](int x, int y) {
        const float cover =
            Coverage(cast(glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f), soft);
        if (cover > 0.0f) Composite(x, y, Premultiply(shadow.color) * cover);
    });
}

void SdfCanvas::DrawField(const std::function<float(glm::vec2)>& opacity, glm::vec4 color) {
    if (!opacity) return;
    const glm::vec4 c = Premultiply(color);
    // An opacity says nothing about how far the edge is, so no tile can be skipped.
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const float a = std::clamp(
                opacity(glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f), 0.0f, 1.0f);
            if (a > 0.0f) Composite(x, y, c * a);
        }
    }
}

glm::vec4 SdfCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return glm::vec4(0.0f);
    const glm::vec4 p = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                 static_cast<std::size_t>(x)];
    if (p.a <= 0.0f) return glm::vec4(0.0f);
    return {glm::vec3(p) / p.a, p.a};
}

std::vector<std::uint8_t> SdfCanvas::ToRgba() const {
    const std::size_t count = m_pixels.size();
    std::vector<std::uint8_t> out(count * 4, 0);
    std::vector<char> filled(count, 0);
    std::deque<std::size_t> frontier;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 p = m_pixels[i];
        const std::uint8_t alpha = p.a > 0.0f ? ToByte(p.a) : 0;
        // Alpha that rounds to zero counts as clear: 0.001 becomes 0.255 and then 0, so the pixel
        // gets its colour from the fill below.
        if (alpha == 0) continue;
        const glm::vec3 straight = glm::vec3(p) / p.a;
        out[i * 4 + 0] = ToByte(straight.r);
        out[i * 4 + 1] = ToByte(straight.g);
        out[i * 4 + 2] = ToByte(straight.b);
        out[i * 4 + 3] = alpha;
        filled[i] = 1;
        frontier.push_back(i);
    }
    // Breadth-first from every painted pixel: each clear pixel copies the colour of the painted
    // pixel nearest it, keeping its zero alpha.
    const auto w = static_cast<std::size_t>(m_width);
    // Texture filtering mixes in the colour of clear neighbours, and leaving them black would
    // darken the edges. Nearness is counted in horizontal and vertical steps. Marking pixels as
    // filled queues each at most once, so the loop ends; a wholly clear canvas stays zero.
    while (!frontier.empty()) {
        const std::size_t i = frontier.front();
        frontier.pop_front();
        const std::size_t x = i % w;
        auto spread = [&](std::size_t j) {
            if (filled[j]) return;
            filled[j] = 1;
            std::copy_n(&out[i * 4], 3, &out[j * 4]);
            frontier.push_back(j);
        };
        // The x tests stop the colour from wrapping round to the neighbouring row.
        if (x > 0) spread(i - 1);
        if (x + 1 < w) spread(i + 1);
        if (i >= w) spread(i - w);
        if (i + w < count) spread(i + w);
    }
    return out;
}

TexturePtr SdfCanvas::ToTexture(std::string name) const {
    return std::make_shared<Texture>(m_width, m_height, ToRgba(), std::move(name));
}

}  // namespace Engine
