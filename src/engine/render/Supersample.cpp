/*
 * Shrinks an RGBA8 image by averaging square blocks of pixels, channel by channel, once the sizes
 * and the byte count are known to agree.
 */
#include "engine/render/Supersample.h"

#include <string>

#include "engine/log/Log.h"

namespace Engine {

std::vector<std::uint8_t> Supersample::Reduce(const std::vector<std::uint8_t>& rgba, int width, int height,
                                              int factor) {
    // The signs are tested first, so the remainders do not divide by zero and the casts do not see
    // a negative side.
    const bool fits = factor > 0 && width > 0 && height > 0 && width % factor == 0 && height % factor == 0 &&
                      rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (!fits) {
        Log::Error("Supersample: a " + std::to_string(width) + "x" + std::to_string(height) + " image of " +
                   std::to_string(rgba.size()) + " bytes cannot be reduced by " + std::to_string(factor));
        return {};
    }
    const int w = width / factor;
    const int h = height / factor;
    // Pixels in a block. Half of it is added before the division: at factor 2 the largest sum,
    // 1020, gives 1022 / 4 = 255 and still fits a byte.
    const unsigned count = static_cast<unsigned>(factor * factor);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                // Rows of one block lie a full source width apart, so the offset is worked out
                // anew for each.
                const std::size_t row =
                    static_cast<std::size_t>(y * factor + dy) * static_cast<std::size_t>(width);
                for (int dx = 0; dx < factor; ++dx) {
                    const std::size_t at = (row + static_cast<std::size_t>(x * factor + dx)) * 4u;
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[at + static_cast<std::size_t>(c)];
                }
            }
            const std::size_t o =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4u;
            // Rounded to nearest, so a flat area keeps its exact colour.
            for (int c = 0; c < 4; ++c)
                out[o + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

}  // namespace Engine
