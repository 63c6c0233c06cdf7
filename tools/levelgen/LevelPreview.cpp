/*
 * Rasterises level geometry on the CPU and saves it as PNG. Toy or world outlines become pixel
 * polygons, and Canvas fills them by scanline, asking a shading callback for the colour at every
 * pixel centre. The callbacks run the mapping backwards, from pixel to toy point, because a
 * piece's uv takes toy coordinates, so each forward mapping needs a matching inverse. There is no
 * depth: whatever is drawn later covers what is already there, which is why plates go down before
 * their domes. Both writers finish by handing the canvas bytes to the PNG writer and returning its
 * result.
 */
#include "LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/PngWriter.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelScatter.h"
#include "gameplay/PolygonOps.h"

namespace LevelGen {

namespace {

constexpr float kPixelsPerUnit = 48.0f;

// The default rainbow skin's bands, bottom (v = 0) to top.
const glm::vec3 kBands[] = {{0.98f, 0.36f, 0.42f}, {1.0f, 0.62f, 0.25f}, {1.0f, 0.86f, 0.3f},
                            {0.45f, 0.85f, 0.45f}, {0.3f, 0.68f, 0.98f}, {0.62f, 0.45f, 0.95f}};

// Picks one of six equal bands with no blending: v = 0.5 gives floor(3.0), band 3. The clamp
// matters at the top edge, where v = 1 would give band 6, and for points mapped slightly outside
// 0..1.
glm::vec3 Skin(float v) {
    const int band = std::clamp(static_cast<int>(std::floor(v * 6.0f)), 0, 5);
    return kBands[band];
}

// A row-major image with y = 0 at the top. Colours stay as floats until Rgba() converts them, so
// shading may go outside 0..1.
class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height), m_px(static_cast<std::size_t>(width * height)) {}

    void Fill(glm::vec3 c) { std::fill(m_px.begin(), m_px.end(), c); }
    void Set(int x, int y, glm::vec3 c) {
        // Shapes may hang over the edge. Without the x test, a pixel past the right side would
        // land at the start of the next row.
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_px[static_cast<std::size_t>(y * m_width + x)] = c;
    }
    // Every pixel whose centre lies inside the polygon (pixel coordinates), coloured by `shade`.
    void Polygon(const std::vector<glm::vec2>& pts, const std::function<glm::vec3(glm::vec2)>& shade) {
        // Also protects the pts[0] read below from an empty outline.
        if (pts.size() < 3) return;
        float minY = pts[0].y, maxY = pts[0].y;
        for (auto p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(m_height - 1, static_cast<int>(maxY));
             ++y) {
            const float sy = static_cast<float>(y) + 0.5f;
            std::vector<float> xs;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
                // The half-open test counts a vertex lying exactly on the scanline once for an
                // edge passing through it, so crossings come in pairs. It also skips horizontal
                // edges, which would divide by zero.
                if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Even-odd filling: the inside lies between crossings 0 and 1, 2 and 3, and so on, so
            // concave outlines work. Writing k + 1 < size avoids unsigned wrap-around when there
            // are no crossings.
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Turns the span into pixels whose centres it covers: 2.3 to 5.6 gives x = 2..5,
                // with centres 2.5 to 5.5.
                for (int x = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
                     x <= std::min(m_width - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5f))); ++x) {
                    Set(x, y, shade({static_cast<float>(x) + 0.5f, sy}));
                }
            }
        }
    }
    void Line(glm::vec2 a, glm::vec2 b, glm::vec3 c) {
        // Samples are at most a pixel apart, and the + 1 keeps steps above zero when both ends
        // coincide.
        const int steps = static_cast<int>(glm::distance(a, b)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            Set(static_cast<int>(p.x), static_cast<int>(p.y), c);
        }
    }
    std::vector<std::uint8_t> Rgba() const {
        std::vector<std::uint8_t> out;
        out.reserve(m_px.size() * 4);
        for (const glm::vec3& c : m_px) {
            for (float v : {c.r, c.g, c.b})
                out.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            out.push_back(255);
        }
        return out;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    std::vector<glm::vec3> m_px;
};

}  // namespace

bool WritePreview(const std::filesystem::path& file, const LevelDescription& d, const LevelGeometry& g) {
    using namespace LevelLayout;
    const float halfW = ViewHalfWidth(), halfH = ViewHalfHeight();
    const int panelW = static_cast<int>(2 * halfW * kPixelsPerUnit),
              panelH = static_cast<int>(2 * halfH * kPixelsPerUnit);
    Canvas canvas(panelW * 2 + 8, panelH);
    canvas.Fill({0.35f, 0.35f, 0.38f});
    const glm::vec2 toyCenter = ToyCenter();

    // Panel 0 shows the start poses, panel 1 the solved toy. Drawing clips to the canvas and not
    // to the panel, so this order lets the second table cover anything spilling over from the
    // first.
    for (int panel = 0; panel < 2; ++panel) {
        const float left = static_cast<float>(panel * (panelW + 8));
        // World y points up and pixel y down, hence the flip. toWorld must stay the exact inverse.
        auto toPixel = [&](glm::vec2 world) {
            return glm::vec2(left + (world.x + halfW) * kPixelsPerUnit, (halfH - world.y) * kPixelsPerUnit);
        };
        auto toWorld = [&](glm::vec2 px) {
            return glm::vec2((px.x - left) / kPixelsPerUnit - halfW, halfH - px.y / kPixelsPerUnit);
        };
        auto pixels = [&](const Engine::Outline2D& world) {
            std::vector<glm::vec2> out;
            for (const glm::vec2& p : world.Points()) out.push_back(toPixel(p));
            return out;
        };
        // The table, with the HUD bands and the loose pieces' area marked.
        canvas.Polygon(pixels(Engine::Outline2D::Rectangle({2 * halfW, 2 * halfH})),
                       [](glm::vec2) { return glm::vec3(0.93f, 0.86f, 0.76f); });
        const Engine::Outline2D loose({{kLooseMinX, kLooseMinY},
                                       {kLooseMaxX, kLooseMinY},
                                       {kLooseMaxX, kLooseMaxY},
                                       {kLooseMinX, kLooseMaxY}});
        const auto lp = pixels(loose);
        for (std::size_t i = 0; i < lp.size(); ++i)
            canvas.Line(lp[i], lp[(i + 1) % lp.size()], {0.85f, 0.78f, 0.68f});

        for (std::size_t k = 0; k < g.pieces.size(); ++k) {
            const LevelPiece& piece = g.pieces[k];
            const bool solved = panel == 1;
            // With no starts at all, every piece takes the default pose; otherwise starts must
            // hold an entry for each piece, in the same order.
            const StartPose pose = g.starts.empty() ? StartPose{} : g.starts[k];
            // World point to toy point, for the colour under it.
            auto toToy = [&](glm::vec2 world) {
                if (solved) return world - toyCenter;
                // Undoes place() in reverse order: position, then rotation (degrees, negated),
                // then scale, then pivot. A change to how loose pieces are placed has to be
                // mirrored here, or the colours slide across the pieces.
                const glm::vec2 q = world - pose.position;
                const float a = glm::radians(-pose.angle);
                const glm::vec2 r{std::cos(a) * q.x - std::sin(a) * q.y,
                                  std::sin(a) * q.x + std::cos(a) * q.y};
                return r / kLooseScale + piece.pivot;
            };
            auto place = [&](const Engine::Outline2D& toySpace) {
                if (solved) return toySpace.Translated(toyCenter);
                return LevelScatter::Placed(toySpace.Translated(-piece.pivot), pose);
            };
            if (!solved) {
                // Where the piece belongs: its zone's outline.
                const auto zp = pixels(piece.plate.Translated(toyCenter));
                for (std::size_t i = 0; i < zp.size(); ++i)
                    canvas.Line(zp[i], zp[(i + 1) % zp.size()], {1, 1, 1});
            }
            // Slightly darkened so the domes stand out against the plate.
            canvas.Polygon(pixels(place(piece.plate)), [&](glm::vec2 px) {
                const glm::vec2 t = toToy(toWorld(px));
                return Skin(piece.uv.Map(t).y) * 0.92f;
            });
            auto drawDome = [&](glm::vec2 b, float r) {
                const Engine::Outline2D dome = Engine::Outline2D::Circle(r, 20, b);
                canvas.Polygon(pixels(place(dome)), [&](glm::vec2 px) {
                    const glm::vec2 t = toToy(toWorld(px));
                    // The highlight sits up and left of the centre, where shine is 1 and the
                    // colour is 35% white; at the centre shine is about 0.87, so about 31%. It is
                    // measured in toy space, so it turns with a rotated loose piece.
                    const float shine =
                        1.0f - 0.6f * glm::length(t - b - glm::vec2(-0.3f, 0.3f) * r) / (2.0f * r);
                    return glm::mix(Skin(piece.uv.Map(t).y), glm::vec3(1.0f), 0.35f * shine);
                });
            };
            for (const LevelPart& part : piece.parts) {
                for (glm::vec2 b : part.bubbles) drawDome(b, g.bubbleRadius);
                for (glm::vec2 b : part.smallBubbles) drawDome(b, LevelGeometry::SmallRadius(g.bubbleRadius));
            }
        }
        (void)d;
    }
    return Engine::WritePng(file, canvas.Width(), canvas.Height(), canvas.Rgba());
}

bool WriteSheet(const std::filesystem::path& file,
                const std::vector<std::pair<LevelDescription, LevelGeometry>>& levels) {
    constexpr float kScale = 28.0f;
    // At 28 pixels per unit a tile spans 5 units, so a toy 4.6 wide takes about 129 of its 140
    // pixels.
    constexpr int kTile = 140, kColumns = 10;
    // Rounds up: 21 levels need (21 + 9) / 10 = 3 rows. An empty list gives 0, which the max below
    // raises to one blank row.
    const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kTile, std::max(1, rows) * kTile);
    canvas.Fill({0.93f, 0.86f, 0.76f});
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelGeometry& g = levels[i].second;
        // Tiles run left to right, then down: i = 12 is column 2, row 1, centred at (350, 210).
        // The toy's origin goes there.
        const glm::vec2 centre{static_cast<float>(static_cast<int>(i) % kColumns) * kTile + 0.5f * kTile,
                               static_cast<float>(static_cast<int>(i) / kColumns) * kTile + 0.5f * kTile};
        auto toPixel = [&](glm::vec2 toy) {
            return glm::vec2(centre.x + toy.x * kScale, centre.y - toy.y * kScale);
        };
        auto toToy = [&](glm::vec2 px) {
            return glm::vec2((px.x - centre.x) / kScale, (centre.y - px.y) / kScale);
        };
        for (const LevelPiece& piece : g.pieces) {
            std::vector<glm::vec2> pts;
            for (const glm::vec2& p : piece.plate.Points()) pts.push_back(toPixel(p));
            canvas.Polygon(pts, [&](glm::vec2 px) { return Skin(piece.uv.Map(toToy(px)).y) * 0.92f; });
            // The cut lines, dark, so a piece's shape shows whatever its colours.
            for (std::size_t i = 0; i < pts.size(); ++i)
                canvas.Line(pts[i], pts[(i + 1) % pts.size()], glm::vec3(0.25f, 0.22f, 0.2f));
            auto drawDome = [&](glm::vec2 b, float r) {
                const Engine::Outline2D circle = Engine::Outline2D::Circle(r, 14, b);
                std::vector<glm::vec2> dome;
                for (const glm::vec2& p : circle.Points()) dome.push_back(toPixel(p));
                // A flat 30% white instead of a highlight; a dome of radius 0.2 is under 6 pixels
                // in radius here.
                canvas.Polygon(dome, [&](glm::vec2 px) {
                    return glm::mix(Skin(piece.uv.Map(toToy(px)).y), glm::vec3(1.0f), 0.3f);
                });
            };
            for (const LevelPart& part : piece.parts) {
                for (glm::vec2 b : part.bubbles) drawDome(b, g.bubbleRadius);
                for (glm::vec2 b : part.smallBubbles) drawDome(b, LevelGeometry::SmallRadius(g.bubbleRadius));
            }
        }
    }
    return Engine::WritePng(file, canvas.Width(), canvas.Height(), canvas.Rgba());
}

}  // namespace LevelGen
