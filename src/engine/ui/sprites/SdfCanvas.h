#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/sprites/Sdf.h"

namespace Engine {

// Colours below are straight (not premultiplied) RGBA in 0..1. Canvas coordinates are pixels,
// origin at the bottom-left corner, y up; pixel (x, y) covers [x, x+1) x [y, y+1).

// Fill colour running from `bottom` at y0 to `top` at y1 (held beyond them).
struct VerticalGradient {
    glm::vec4 bottom{1.0f};
    glm::vec4 top{1.0f};
    float y0 = 0.0f;
    float y1 = 1.0f;
};

// A band just inside the edge, so the silhouette does not grow.
struct OutlineStyle {
    float width = 2.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

// The shape's lowest `depth` pixels in another (darker) colour: the face is the shape raised by
// `depth` and clipped to itself, so the band follows the bottom's curve like a pressable key.
struct BottomEdge {
    float depth = 3.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

// A blurred copy of the shape drawn under it.
struct DropShadow {
    glm::vec2 offset{0.0f, -2.0f};
    // Width of the fade, in pixels, centred on the (offset, spread) edge.
    float softness = 4.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.25f};
    // Grows (or with a negative value shrinks) the shadow's shape.
    float spread = 0.0f;
};

struct ShapeStyle {
    glm::vec4 fill{1.0f};
    std::optional<VerticalGradient> gradient;
    // Per-pixel colour, over fill and gradient: for sweeps and anything not vertical.
    std::function<glm::vec4(glm::vec2)> paint;
    std::optional<BottomEdge> bottomEdge;
    std::optional<OutlineStyle> outline;
    std::optional<DropShadow> shadow;
};

// A float RGBA image that signed distance shapes are painted onto, one over another, with
// antialiased edges; then turned into a straight-alpha texture for the UI.
class SdfCanvas {
public:
    // `supersample` takes n x n samples per pixel (1 is usually enough: the distance itself
    // antialiases; more helps thin parts and sharp inner corners of combined shapes).
    SdfCanvas(int width, int height, int supersample = 1);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // How much of a sample at signed distance `distance` the shape covers: a smoothstep that is
    // 1 inside, 0 outside and 0.5 on the edge, `width` pixels wide.
    static float Coverage(float distance, float width = 1.0f);

    // Paints the shape (its shadow first, when it has one) over what is there.
    void Draw(const Sdf::Shape& shape, const ShapeStyle& style = {});
    void DrawShadow(const Sdf::Shape& shape, const DropShadow& shadow);
    // Paints `color` with the given per-pixel opacity (sampled at pixel centres, no
    // antialiasing): for soft fields such as glows.
    void DrawField(const std::function<float(glm::vec2)>& opacity, glm::vec4 color);

    // Straight-alpha colour of a pixel; (0,0,0,0) where nothing was painted.
    glm::vec4 Pixel(int x, int y) const;

    // RGBA8 rows bottom to top, straight alpha. Fully transparent pixels take the colour of the
    // nearest painted pixel, so filtering and mipmaps never pull dark fringes into an edge.
    std::vector<std::uint8_t> ToRgba() const;
    TexturePtr ToTexture(std::string name) const;

private:
    void Composite(int x, int y, glm::vec4 premultiplied);
    // Calls `pixel` for every pixel of each 8x8 tile that may lie within `reach` of the shape.
    void ForEachTile(float reach, const Sdf::Shape& distance, const std::function<void(int, int)>& pixel);

    int m_width;
    int m_height;
    int m_supersample;
    // Premultiplied, so that layers composite exactly and edges keep their colour.
    std::vector<glm::vec4> m_pixels;
};

}  // namespace Engine
