/*
 * Rates how far apart two textures' RGBA8 bytes are, pixel by pixel. Compare and Picture both stop
 * early when SameSize fails, then put each pixel through PixelDelta and the same strict test, so
 * for one tolerance Picture marks exactly the pixels that Compare counts.
 */
#include "engine/render/ImageDiff.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/Texture.h"

namespace Engine {

namespace {

// Byte counts are checked too, because the callers take their loop bounds from one buffer and
// index both with them.
bool SameSize(const Texture& a, const Texture& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels().size() == b.Pixels().size();
}

// The largest channel difference of pixel i.
int PixelDelta(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t i) {
    int delta = 0;
    for (std::size_t c = 0; c < 4; ++c)
        delta = std::max(delta, std::abs(int(a[4 * i + c]) - int(b[4 * i + c])));
    return delta;
}

}  // namespace

// The tolerance is only printed, not applied: pass the one given to Compare, or the text misstates
// the count.
std::string ImageDiff::Result::Describe(int tolerance) const {
    if (!sameSize) return "the pictures differ in size";
    if (differing == 0) return "same within " + std::to_string(tolerance) + " per channel";
    return std::to_string(differing) + " pixels differ by more than " + std::to_string(tolerance) +
           " per channel, up to " + std::to_string(largest) + " at (" + std::to_string(largestX) + ", " +
           std::to_string(largestY) + ")";
}

ImageDiff::Result ImageDiff::Compare(const Texture& reference, const Texture& actual, int tolerance) {
    Result result;
    result.sameSize = SameSize(reference, actual);
    if (!result.sameSize) return result;
    const auto& a = reference.Pixels();
    const auto& b = actual.Pixels();
    const std::size_t count = a.size() / 4;
    const auto width = static_cast<std::size_t>(reference.Width());
    for (std::size_t i = 0; i < count; ++i) {
        const int delta = PixelDelta(a, b, i);
        if (delta > tolerance) ++result.differing;
        // Tracked whatever the tolerance, so largest can be above 0 while differing is 0. On a tie
        // the first pixel in storage order stays.
        if (delta > result.largest) {
            result.largest = delta;
            // In a picture 4 wide and 3 high, pixel 9 has x = 1 and stored row 2, so largestY = 3
            // - 1 - 2 = 0, the top row.
            result.largestX = static_cast<int>(i % width);
            // A texture's rows run bottom to top.
            result.largestY = reference.Height() - 1 - static_cast<int>(i / width);
        }
    }
    return result;
}

std::vector<std::uint8_t> ImageDiff::Picture(const Texture& reference, const Texture& actual, int tolerance) {
    if (!SameSize(reference, actual)) return {};
    const auto& a = reference.Pixels();
    const auto& b = actual.Pixels();
    std::vector<std::uint8_t> out(a.size());
    for (std::size_t i = 0; i < a.size() / 4; ++i) {
        std::uint8_t* p = &out[4 * i];
        if (PixelDelta(a, b, i) > tolerance) {
            p[0] = 255;
            p[1] = 0;
            p[2] = 255;
        } else {
            // Faded to a pale grey: the shapes show where the differences are, without colour.
            const int grey = (a[4 * i] * 3 + a[4 * i + 1] * 6 + a[4 * i + 2]) / 10;
            // Grey 0 gives 200, 128 gives 227 and 255 gives 255, so the sum always fits a byte.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(200 + grey * 55 / 255);
        }
        p[3] = 255;
    }
    return out;
}

}  // namespace Engine
