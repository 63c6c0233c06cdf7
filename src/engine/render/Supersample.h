#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Smooth edges for a frame rendered `factor` times larger than wanted, where the platform gives no
// multisampling (software GL draws off-screen frames without it).
class Supersample {
public:
    Supersample() = delete;

    // RGBA8 pixels of a width x height image, averaged over factor x factor blocks into a
    // (width / factor) x (height / factor) image. Empty (and an error logged) unless both sides
    // divide by the factor and the pixels fill the image.
    static std::vector<std::uint8_t> Reduce(const std::vector<std::uint8_t>& rgba, int width, int height,
                                            int factor);
};

}  // namespace Engine
