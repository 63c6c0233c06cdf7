/*
 * Checks the image comparison on tiny pictures that differ in one channel of one pixel. A helper
 * builds both the plain reference and the altered picture, so the expected count, size and place
 * of a difference are known exactly. The tests cover the tolerance limit, the picture that marks
 * differences, and images of unequal size.
 */
#include "engine/render/ImageDiff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace {

using Engine::ImageDiff;
using Engine::Texture;

// A 4x3 picture of one colour; pixel (x, y) from the top left can be changed by one channel.
Texture Picture(int x = -1, int y = -1, int channel = 0, int delta = 0, int width = 4) {
    const int height = 3;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 120;
        rgba[i + 2] = 40;
        rgba[i + 3] = 255;
    }
    if (x >= 0) {
        // A texture's rows run bottom to top.
        const auto at = static_cast<std::size_t>(((height - 1 - y) * width + x) * 4 + channel);
        // Pixel (3, 0), channel 2 lands at ((3 - 1 - 0) * 4 + 3) * 4 + 2 = 46. The sum is narrowed
        // to a byte, so a delta must keep it within 0 to 255 or it wraps.
        rgba[at] = static_cast<std::uint8_t>(rgba[at] + delta);
    }
    return Texture(width, height, std::move(rgba));
}

TEST(ImageDiffTest, APixelMatchesWhileEveryChannelStaysWithinTheTolerance) {
    struct Case {
        int channel;
        int delta;
        bool matches;
    };
    // The tolerance of 8 is inclusive: 8 matches and 9 does not, in either direction, and alpha
    // (channel 3) counts like the colours.
    const Case cases[] = {
        {0, 0, true}, {0, 8, true}, {2, -8, true}, {1, 9, false}, {2, -30, false}, {3, -9, false},
    };
    const Texture reference = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " by " << c.delta);
        const ImageDiff::Result result = ImageDiff::Compare(reference, Picture(3, 0, c.channel, c.delta), 8);
        EXPECT_EQ(result.Matches(), c.matches) << result.Describe(8);
        EXPECT_EQ(result.differing, c.matches ? 0 : 1);
        // The largest difference is an absolute value and is reported even when the pictures
        // match.
        EXPECT_EQ(result.largest, c.delta < 0 ? -c.delta : c.delta);
        if (!c.matches) {
            EXPECT_EQ(result.largestX, 3);
            EXPECT_EQ(result.largestY, 0) << "counted from the top";
        }
    }
}

TEST(ImageDiffTest, TheDifferencePictureMarksOnlyWhatDiffersAndSizesMustAgree) {
    const Texture reference = Picture();
    // Red drops from 200 to 150, well past the tolerance of 8.
    const Texture actual = Picture(1, 2, 0, -50);
    const std::vector<std::uint8_t> picture = ImageDiff::Picture(reference, actual, 8);
    ASSERT_EQ(picture.size(), reference.Pixels().size());
    int marked = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        const bool magenta = picture[i] == 255 && picture[i + 1] == 0 && picture[i + 2] == 255;
        marked += magenta;
        // Bottom row first: (1, 2) from the top is the second pixel of the first row.
        EXPECT_EQ(magenta, i == 4) << "pixel " << i / 4;
    }
    EXPECT_EQ(marked, 1);

    const Texture wider = Picture(-1, -1, 0, 0, 5);
    // A tolerance of 255 accepts every possible channel difference, so only the size can make this
    // fail.
    EXPECT_FALSE(ImageDiff::Compare(reference, wider, 255).Matches());
    EXPECT_FALSE(ImageDiff::Compare(reference, wider, 255).sameSize);
    EXPECT_TRUE(ImageDiff::Picture(reference, wider, 8).empty());
}

}  // namespace
