/*
 * Checks that Supersample::Reduce averages each factor by factor block of an RGBA image into one
 * pixel, and that a request it cannot meet returns an empty image and logs an error.
 */
#include "engine/render/Supersample.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"

namespace {

using Engine::Supersample;

TEST(SupersampleTest, EachBlockBecomesItsRoundedAverageAndFlatAreasKeepTheirColour) {
    // 4 x 2, reduced by 2: a black-and-white edge block and a flat one.
    const std::vector<std::uint8_t> image = {
        0,   0,   0,   255, 255, 255, 255, 255, 10, 20, 30, 255, 10, 20, 30, 255,  //
        255, 255, 255, 255, 255, 255, 255, 255, 10, 20, 30, 255, 10, 20, 30, 255,
    };
    // The edge block has one black pixel and three white: (0 + 3 * 255) / 4 = 191.25, stored as
    // 191.
    const std::vector<std::uint8_t> expected = {191, 191, 191, 255, 10, 20, 30, 255};
    EXPECT_EQ(Supersample::Reduce(image, 4, 2, 2), expected);
    EXPECT_EQ(Supersample::Reduce(image, 4, 2, 1), image);
}

TEST(SupersampleTest, SizesThatDoNotDivideOrPixelsThatDoNotFillAreRefused) {
    const std::vector<std::uint8_t> image(3 * 2 * 4, 7);
    struct Case {
        int width, height, factor;
        std::size_t bytes;
    };
    // In turn: a width, then a height, that 2 does not divide; 24 bytes where 4 x 2 pixels need
    // 32; a factor of 0.
    for (const Case c : {Case{3, 2, 2, image.size()}, Case{2, 3, 2, image.size()},
                         Case{4, 2, 2, image.size()}, Case{3, 2, 0, image.size()}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " by " +
                     std::to_string(c.factor));
        Engine::LogCapture log;
        EXPECT_TRUE(
            Supersample::Reduce(std::vector<std::uint8_t>(c.bytes, 7), c.width, c.height, c.factor).empty());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot be reduced"));
    }
}

}  // namespace
