#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace Skingen {

inline glm::vec3 Rgb(int hex) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f};
}

// A picture painted by a function of (u, v) in [0, 1), v = 0 at the bottom, as textures store it.
template <class Paint>
Engine::TexturePtr PaintTexture(int width, int height, const char* name, Paint paint) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec3 c = paint((x + 0.5f) / width, (y + 0.5f) / height, x, y);
            const std::size_t o = static_cast<std::size_t>((y * width + x) * 4);
            for (int i = 0; i < 3; ++i)
                px[o + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[o + 3] = 255;
        }
    }
    return std::make_shared<Engine::Texture>(width, height, std::move(px), name);
}

// Value noise on a lattice of `cells` per side that wraps, so a texture made from it tiles.
class TileNoise {
public:
    TileNoise(int cells, std::uint32_t seed)
        : m_cells(cells), m_values(static_cast<std::size_t>(cells * cells)) {
        std::uint32_t s = seed * 2654435761u + 1u;
        for (float& v : m_values) {
            s ^= s << 13, s ^= s >> 17, s ^= s << 5;
            v = (s & 0xffffff) / static_cast<float>(0xffffff);
        }
    }
    // Smooth noise in [0, 1] at (u, v), periodic over [0, 1).
    float At(float u, float v) const {
        const float x = u * m_cells, y = v * m_cells;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = Smooth(x - x0), fy = Smooth(y - y0);
        const float a = Get(x0, y0), b = Get(x0 + 1, y0), c = Get(x0, y0 + 1), d = Get(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float Get(int x, int y) const {
        x = ((x % m_cells) + m_cells) % m_cells;
        y = ((y % m_cells) + m_cells) % m_cells;
        return m_values[static_cast<std::size_t>(y * m_cells + x)];
    }
    int m_cells;
    std::vector<float> m_values;
};

// Octaves of TileNoise, each twice as fine and half as strong; in [0, 1].
inline float Fractal(float u, float v, std::uint32_t seed, int baseCells, int octaves) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += TileNoise(baseCells << o, seed + static_cast<std::uint32_t>(o) * 101u).At(u, v) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// A repeatable hash in [0, 1) for integer cells.
inline float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace Skingen
