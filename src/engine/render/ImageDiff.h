#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Texture;

// Compares a rendered picture with its reference, channel by channel: a pixel matches when none
// of its four channels differs by more than the tolerance, so the last-bit noise of a software
// rasteriser passes while any visible change fails. The difference picture shows the reference
// faded to a pale grey, with every pixel past the tolerance in magenta.
class ImageDiff {
public:
    struct Result {
        bool sameSize = false;
        long differing = 0;  // pixels past the tolerance
        int largest = 0;     // the largest difference in any channel, 0 to 255
        int largestX = 0;    // where it is, from the top left
        int largestY = 0;
        // Pixels past the tolerance, or no differing pixel at all.
        bool Matches() const { return sameSize && differing == 0; }
        // One line for a person: what differs and where.
        std::string Describe(int tolerance) const;
    };

    // A difference of size makes no pixel comparison.
    static Result Compare(const Texture& reference, const Texture& actual, int tolerance);
    // The difference picture as RGBA8 rows in the textures' order (bottom to top), or none when
    // the sizes differ.
    static std::vector<std::uint8_t> Picture(const Texture& reference, const Texture& actual, int tolerance);
};

}  // namespace Engine
