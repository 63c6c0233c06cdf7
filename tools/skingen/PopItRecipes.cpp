/*
 * Paints the pop-it skins pixel by pixel from short lists of hex colours. A recipe turns its list
 * into vectors with Hex and hands PaintTexture a lambda, which picks the colour through Band, Ramp
 * or a base with dots on it. PaintTexture runs that lambda to the end before it returns, so
 * capturing the local colours by reference holds. PopItSkins calls the recipes in a fixed order,
 * and that order matters, because the first skin is written to the catalogue as the start item.
 */
#include <initializer_list>

#include "Pixels.h"
#include "Recipes.h"

namespace Skingen {

namespace {

// Bands and gradients do not change along u, so a narrow picture is enough for them; Speckled uses
// kHeight for both sides instead.
constexpr int kWidth = 64;
constexpr int kHeight = 256;

// Even bands from the bottom up, each blending softly into the next over `soft` of its height.
glm::vec3 Band(const std::vector<glm::vec3>& bands, float v, float soft) {
    const int n = static_cast<int>(bands.size());
    const float f = v * n;
    // The cap keeps the index on the last band should v * n round up to n.
    const int i = std::min(static_cast<int>(f), n - 1);
    const float frac = f - i;
    glm::vec3 c = bands[static_cast<std::size_t>(i)];
    // Each side of a border mixes in up to half of its neighbour, so both sides reach the same
    // even blend there and no step shows. With six bands, v = 0.5 gives f = 3 and frac = 0, hence
    // an equal mix of bands 3 and 2. The bottom and top bands have no neighbour beyond them and
    // stay plain at the ends.
    if (frac > 1.0f - soft && i + 1 < n)
        c = glm::mix(c, bands[static_cast<std::size_t>(i + 1)], (frac - (1.0f - soft)) / soft * 0.5f);
    if (frac < soft && i > 0)
        c = glm::mix(c, bands[static_cast<std::size_t>(i - 1)], (soft - frac) / soft * 0.5f);
    return c;
}

// A smooth blend through the colours from the bottom to the top.
glm::vec3 Ramp(const std::vector<glm::vec3>& stops, float v) {
    // Needs at least two stops. With five, v = 0.375 gives f = 1.5, so i = 1 and t = 0.5: an even
    // mix of stops 1 and 2.
    const float f = v * static_cast<float>(stops.size() - 1);
    const int i = std::min(static_cast<int>(f), static_cast<int>(stops.size()) - 2);
    const float t = f - i;
    // The smoothstep weight is flat at both ends, so the blend passes through each stop without a
    // visible crease.
    return glm::mix(stops[static_cast<std::size_t>(i)], stops[static_cast<std::size_t>(i + 1)],
                    t * t * (3 - 2 * t));
}

std::vector<glm::vec3> Hex(std::initializer_list<int> colours) {
    std::vector<glm::vec3> out;
    for (int c : colours) out.push_back(Rgb(c));
    return out;
}

// `soft` is a share of one band, not of the whole picture: with six bands over 256 rows a band is
// about 43 rows, and 0.12 blends about 5 rows on each side of a border.
Skin Bands(const char* name, std::initializer_list<int> colours, float soft = 0.12f) {
    const auto bands = Hex(colours);
    return {name, PaintTexture(kWidth, kHeight, name,
                               [&](float, float v, int, int) { return Band(bands, v, soft); })};
}

Skin Gradient(const char* name, std::initializer_list<int> colours) {
    const auto stops = Hex(colours);
    return {name,
            PaintTexture(kWidth, kHeight, name, [&](float, float v, int, int) { return Ramp(stops, v); })};
}

// Round dots scattered over a base, `density` of the cells holding one.
// Drawn square, so the dots stay round on a toy about as wide as it is tall.
template <class Base>
Skin Speckled(const char* name, Base base, const std::vector<glm::vec3>& dots, float density, int cells,
              std::uint32_t seed) {
    return {name, PaintTexture(kHeight, kHeight, name, [&](float u, float v, int, int) {
                glm::vec3 c = base(u, v);
                const float cu = u * cells, cv = v * cells;
                const int ix = static_cast<int>(cu), iy = static_cast<int>(cv);
                // The answers depend only on the cell and the seed, so all pixels of a cell agree
                // on its dot. Presence, place, size and colour use different seeds to keep them
                // from moving together.
                if (Hash(ix, iy, seed) < density) {
                    // The centre stays in the middle half of its cell and the radius below 0.26 of
                    // a cell, so a dot barely reaches the border and looking at the pixel's own
                    // cell is enough.
                    const glm::vec2 centre(ix + 0.25f + 0.5f * Hash(ix, iy, seed + 1),
                                           iy + 0.25f + 0.5f * Hash(ix, iy, seed + 2));
                    const float r = 0.12f + 0.14f * Hash(ix, iy, seed + 3);
                    const float d = glm::length(glm::vec2(cu, cv) - centre);
                    // Fades the rim over 0.04 of a cell, which is about one pixel at 10 cells
                    // across 256.
                    const float a = std::clamp((r - d) / 0.04f, 0.0f, 1.0f);
                    // Hash stays below 1, which keeps the index inside `dots`; the list must not
                    // be empty.
                    const auto& dot = dots[static_cast<std::size_t>(Hash(ix, iy, seed + 4) * dots.size())];
                    c = glm::mix(c, dot, a);
                }
                return c;
            })};
}

}  // namespace

std::vector<Skin> PopItSkins() {
    std::vector<Skin> skins;
    // The start skin: the six bright bands the toy has always had.
    skins.push_back(Bands("Rainbow", {0xFA5C6B, 0xFF9E40, 0xFFDB4D, 0x73D973, 0x4DADFA, 0x9E73F2}));
    skins.push_back(Bands("Pastel", {0xF7A8B8, 0xFBC8A0, 0xF9E79F, 0xB5E8B0, 0xA8D8F0, 0xC9B6F2}));
    skins.push_back(Bands("Neon", {0xFF2E88, 0xFF8A1F, 0xF2F230, 0x3CF26A, 0x2EE6F2, 0xB03CFF}, 0.06f));
    skins.push_back(Bands(
        "Candy", {0xFF7BAC, 0xFFF0F5, 0xFF7BAC, 0xFFF0F5, 0xFF7BAC, 0xFFF0F5, 0xFF7BAC, 0xFFF0F5}, 0.1f));
    skins.push_back(Gradient("Ocean", {0x1B4F9C, 0x2F7FD0, 0x3CB4E0, 0x7FE0E0, 0xD8F6F0}));
    skins.push_back(Gradient("Sunset", {0x6A3A9C, 0xD9487A, 0xFF7A50, 0xFFB347, 0xFFE08A}));
    // A density of 0.32 over 10 by 10 cells gives roughly 32 stars.
    skins.push_back(Speckled(
        "Galaxy",
        [](float, float v) {
            return Ramp(Hex({0x1A1446, 0x3A2080, 0x6A2C9C, 0x3A6AC8}), v);
        },
        Hex({0xFFFFFF, 0xFFD6F5, 0xBFE6FF}), 0.32f, 10, 11));
    skins.push_back(Bands("Mint", {0xC8F2E0, 0x8EE3C8, 0x5CCFB0, 0x8EE3C8, 0xC8F2E0}, 0.2f));
    skins.push_back(Bands("Berry", {0x7A1F5C, 0xB8336A, 0xE0558A, 0xF08AB0, 0x9E4FC2}));
    skins.push_back(Bands("Lemonade", {0xFFF3B0, 0xFFE066, 0xFFC94D, 0xFF9FB2, 0xFFD6E0}));
    skins.push_back(Bands("Forest", {0x2F6B3A, 0x4E9A4A, 0x7CC06A, 0xB0D98A, 0xE2C86A}));
    skins.push_back(Gradient("Lavender", {0x9C88E0, 0xB9A8F0, 0xD8CCF8, 0xF2EAFF}));
    skins.push_back(Bands("Peach", {0xFF9A7A, 0xFFB48F, 0xFFCBA4, 0xFFE0C2, 0xFFF0DE}, 0.25f));
    skins.push_back(Gradient("Aurora", {0x1E8C8C, 0x3CD6A0, 0x8CF07A, 0x6AB8F0, 0xA878E8}));
    skins.push_back(Bands("Sherbet", {0xFF8FA3, 0xFFC07A, 0xFFF08A, 0xA6F0A0}, 0.3f));
    skins.push_back(Bands("Coral", {0xFF6F61, 0xFF8F7A, 0xFFB199, 0x5CC8C0, 0x3FA8B0}));
    skins.push_back(Speckled(
        "Watermelon",
        [](float, float v) {
            return Ramp(Hex({0x3E9A4A, 0x9EE07A, 0xFFF4E0, 0xFF8FA0, 0xF2506A}), v);
        },
        Hex({0x3A2A2A}), 0.18f, 7, 23));
    skins.push_back(Speckled(
        "Sprinkles", [](float, float) { return Rgb(0xFFE3EC); },
        Hex({0xFF5C8A, 0x4DB8FF, 0xFFD23F, 0x6AD66A, 0xB27CFF}), 0.45f, 9, 5));
    return skins;
}

}  // namespace Skingen
