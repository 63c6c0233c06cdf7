/*
 * Paints the table surfaces as square textures that repeat without a visible border. Each recipe
 * computes a brightness or a blend weight from periodic noise and per-cell hashes, then applies it
 * to one or two base colours, mostly through Shade. Surface passes the recipe's lambda on to
 * PaintTexture and wraps the result as a Skin. To keep a surface tileable, a pattern must repeat a
 * whole number of times across the picture, which is why plank, tile and cell counts are integers.
 */
#include <cmath>

#include "Pixels.h"
#include "Recipes.h"

namespace Skingen {

namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

// A base colour moved lighter or darker by `amount` around t = 0.5.
glm::vec3 Shade(glm::vec3 base, float t, float amount) {
    // t = 0.5 leaves the colour alone; t = 1 with amount 0.12 multiplies it by 1.12 and t = 0 by
    // 0.88. Nothing is clamped here, PaintTexture does that when it stores the pixel.
    return base * (1.0f + (t - 0.5f) * 2.0f * amount);
}

template <class Paint>
Skin Surface(const char* name, Paint paint) {
    return {name, PaintTexture(kSize, kSize, name,
                               [&](float u, float v, int x, int y) { return paint(u, v, x, y); })};
}

// Planks along v, each its own shade, with a grain that waves a little; seams between planks.
Skin Wood(const char* name, int hex, int planks, std::uint32_t seed) {
    const glm::vec3 base = Rgb(hex);
    return Surface(name, [=](float u, float v, int, int) {
        // With 4 planks, u = 0.3 gives p = 1.2: plank 1, a fifth of the way across it.
        const float p = u * planks;
        const int plank = static_cast<int>(p);
        const float across = p - plank;
        const float offset = Hash(plank, 0, seed);
        // Each plank reads the noise from its own start along v, so the grain does not run on from
        // one plank to the next. The noise is periodic, so the shift still tiles.
        const float wave = Fractal(u, std::fmod(v + offset, 1.0f), seed + 3, 2, 3);
        // Nine half turns of the sine cross each plank, and the noise bends them by up to six
        // more.
        const float grain = 0.5f + 0.5f * std::sin((across * 9.0f + wave * 6.0f) * kPi);
        const float fine = Fractal(u, v, seed + 7, 32, 2);
        // The hash moves t between 0.25 and 0.75, so whole planks differ from the base by at most
        // 6 percent.
        glm::vec3 c = Shade(base, 0.5f + (Hash(plank, 1, seed) - 0.5f) * 0.5f, 0.12f);
        c = Shade(c, 0.5f + (grain - 0.5f) * 0.45f + (fine - 0.5f) * 0.3f, 0.07f);
        // Distance to the nearest plank edge in pixels; 4 planks are 64 pixels wide each. Below
        // 1.2 pixels the colour is darkened, from a factor of 0.86 at the edge to 0.96.
        const float seam = std::min(across, 1.0f - across) * kSize / planks;
        if (seam < 1.2f) c *= 0.86f + 0.1f * seam / 1.2f;
        return c;
    });
}

Skin Felt(const char* name, int hex, std::uint32_t seed) {
    const glm::vec3 base = Rgb(hex);
    return Surface(name, [=](float u, float v, int x, int y) {
        const float soft = Fractal(u, v, seed, 4, 3);
        const float fibre = Hash(x, y, seed + 9);
        // Broad cloudiness plus a separate hash for each pixel. Together they keep t between 0.025
        // and 0.975, so the cloth strays less than 6 percent from its base.
        return Shade(base, 0.5f + (soft - 0.5f) * 0.6f + (fibre - 0.5f) * 0.35f, 0.06f);
    });
}

Skin Marble(const char* name, int baseHex, int veinHex, std::uint32_t seed) {
    const glm::vec3 base = Rgb(baseHex), vein = Rgb(veinHex);
    return Surface(name, [=](float u, float v, int, int) {
        const float turb = Fractal(u, v, seed, 3, 5);
        // Going once across in u or v adds a full turn to the sine, so the veins meet at the
        // borders; the turbulence, periodic itself, bends them.
        const float s = std::abs(std::sin((u + v + turb * 1.6f) * 2.0f * kPi));
        // Veins lie where the sine crosses zero, and the fifth power makes them thin: s = 0.1
        // gives 0.59, s = 0.5 only 0.03.
        const float line = std::pow(1.0f - s, 5.0f);
        const float cloud = Fractal(u, v, seed + 5, 4, 3);
        return glm::mix(Shade(base, cloud, 0.05f), vein, line * 0.35f);
    });
}

// Square tiles, each a touch lighter or darker, with soft grout.
Skin Tiles(const char* name, int tileHex, int groutHex, int count, std::uint32_t seed) {
    const glm::vec3 tile = Rgb(tileHex), grout = Rgb(groutHex);
    return Surface(name, [=](float u, float v, int, int) {
        const float tu = u * count, tv = v * count;
        const int ix = static_cast<int>(tu), iy = static_cast<int>(tv);
        const float fx = tu - ix, fy = tv - iy;
        // Distance to the nearest tile edge in pixels. It is pure grout up to 0.8, half and half
        // at 1.4, and pure tile from 2.0 on.
        const float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * kSize / count;
        glm::vec3 c = Shade(tile, 0.5f + (Hash(ix, iy, seed) - 0.5f) * 0.5f, 0.03f);
        c = Shade(c, Fractal(u, v, seed + 2, 16, 2), 0.02f);
        const float g = std::clamp((edge - 0.8f) / 1.2f, 0.0f, 1.0f);
        return glm::mix(grout, c, g);
    });
}

// Chips of a few colours set in a pale ground; chips that cross the border wrap round it.
Skin Terrazzo(const char* name, int groundHex, std::vector<glm::vec3> chips, std::uint32_t seed) {
    const glm::vec3 ground = Rgb(groundHex);
    constexpr int kCells = 14;
    return Surface(name, [=](float u, float v, int, int) {
        glm::vec3 c = Shade(ground, Fractal(u, v, seed, 8, 2), 0.03f);
        const float cu = u * kCells, cv = v * kCells;
        const int ix = static_cast<int>(cu), iy = static_cast<int>(cv);
        // A chip's centre can lie anywhere in its cell, so it may reach into the next one; the
        // eight neighbours have to be tried as well.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = ix + dx, ny = iy + dy;
                // The wrapped cell feeds the hashes while the unwrapped one places the chip. At ix
                // = 13 with dx = 1, nx is 14 and wx is 0: the chip of column 0 is drawn just past
                // the right border, where its other half belongs.
                const int wx = (nx + kCells) % kCells, wy = (ny + kCells) % kCells;
                if (Hash(wx, wy, seed) > 0.5f) continue;
                const glm::vec2 centre(nx + Hash(wx, wy, seed + 1), ny + Hash(wx, wy, seed + 2));
                const float r = 0.12f + 0.2f * Hash(wx, wy, seed + 3);
                const float angle = Hash(wx, wy, seed + 4) * kPi;
                glm::vec2 d = glm::vec2(cu, cv) - centre;
                // Turns the offset into the chip's own axes and stretches one of them, so the test
                // below cuts a diamond with half-axes r and r / 1.6. Where chips overlap, the one
                // visited last wins.
                d = {d.x * std::cos(angle) + d.y * std::sin(angle),
                     (-d.x * std::sin(angle) + d.y * std::cos(angle)) * 1.6f};
                if (std::abs(d.x) + std::abs(d.y) < r) {
                    c = chips[static_cast<std::size_t>(Hash(wx, wy, seed + 5) * chips.size())];
                }
            }
        }
        return c;
    });
}

Skin Linen(const char* name, int hex, std::uint32_t seed) {
    const glm::vec3 base = Rgb(hex);
    return Surface(name, [=](float u, float v, int x, int y) {
        // The threads repeat every 4 pixels, which divides kSize evenly, so the weave tiles. Warp
        // and weft each average 0.5, hence the 0.25 taken from their product below to keep the
        // mean brightness.
        const float warp = 0.5f + 0.5f * std::sin(x * kPi * 0.5f);
        const float weft = 0.5f + 0.5f * std::sin(y * kPi * 0.5f);
        const float slub = Fractal(u, v, seed, 8, 2);
        return Shade(base, 0.5f + (warp * weft - 0.25f) * 0.35f + (slub - 0.5f) * 0.4f, 0.07f);
    });
}

Skin Cork(const char* name, int hex, std::uint32_t seed) {
    const glm::vec3 base = Rgb(hex);
    return Surface(name, [=](float u, float v, int x, int y) {
        const float grain = Fractal(u, v, seed, 16, 3);
        // Halving x and y makes pits 2 by 2 pixels; about 7 percent of these blocks become one,
        // and each is darker by 6.4 percent of the base colour.
        const float pit = Hash(x / 2, y / 2, seed + 1) > 0.93f ? 0.0f : 1.0f;
        return Shade(base, 0.3f + grain * 0.5f + 0.2f * pit, 0.16f);
    });
}

Skin Stone(const char* name, int hex, std::uint32_t seed) {
    const glm::vec3 base = Rgb(hex);
    return Surface(name,
                   [=](float u, float v, int, int) { return Shade(base, Fractal(u, v, seed, 3, 6), 0.08f); });
}

}  // namespace

// The first entry becomes the catalogue's start item. The last argument of each recipe is its
// seed; changing it redraws the pattern.
std::vector<Skin> TableSkins() {
    std::vector<Skin> skins;
    // The start surface: the warm cream the table has always had, now with a soft cloth to it.
    skins.push_back(Felt("Cream", 0xECD6BC, 1));
    skins.push_back(Wood("Oak", 0xD9B48A, 4, 2));
    skins.push_back(Wood("Walnut", 0xA47A5A, 5, 3));
    skins.push_back(Wood("Birch", 0xE4CFAE, 3, 4));
    skins.push_back(Felt("GreenFelt", 0x9CCB9E, 5));
    skins.push_back(Felt("RoseFelt", 0xF0C2C6, 6));
    skins.push_back(Marble("Marble", 0xE4DED8, 0xB4ACA6, 7));
    skins.push_back(Tiles("Tiles", 0xCFE3EA, 0xB2C8D2, 4, 8));
    skins.push_back(
        Terrazzo("Terrazzo", 0xE6DED2, {Rgb(0xE8A598), Rgb(0x9CC3C9), Rgb(0xE9CF8C), Rgb(0xBDB6AE)}, 9));
    skins.push_back(Linen("Linen", 0xDDD2C2, 10));
    skins.push_back(Cork("Cork", 0xC99A6A, 11));
    skins.push_back(Stone("Slate", 0xAEB8C2, 12));
    return skins;
}

}  // namespace Skingen
