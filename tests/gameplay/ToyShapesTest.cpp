/*
 * Checks that every named shape fills exactly the width and height asked for, centred on the
 * origin, and that a request that cannot be met gives an empty outline.
 */
#include <gtest/gtest.h>

#include "gameplay/ToyShapes.h"

namespace {

TEST(ToyShapesTest, EveryShapeIsOneSimpleOutlineFittingItsSizeExactly) {
    // The sides differ, so a shape that swapped width and height would fail.
    const glm::vec2 size{4.4f, 3.9f};
    ASSERT_GE(ToyShapes::Names().size(), 12u);
    for (const std::string& name : ToyShapes::Names()) {
        SCOPED_TRACE(name);
        const Engine::Outline2D outline = ToyShapes::Make(name, size);
        ASSERT_GE(outline.Size(), 8u);
        EXPECT_GT(outline.SignedArea(), 0.0f);
        EXPECT_TRUE(outline.IsSimple());
        const Engine::Bounds2D b = outline.Bounds();
        EXPECT_NEAR(b.Size().x, size.x, 1e-4f);
        EXPECT_NEAR(b.Size().y, size.y, 1e-4f);
        EXPECT_NEAR(b.Center().x, 0.0f, 1e-4f);
        EXPECT_NEAR(b.Center().y, 0.0f, 1e-4f);
        // A toy, not a sliver: it fills a fair share of its box.
        EXPECT_GT(outline.Area(), 0.4f * size.x * size.y);
    }
}

TEST(ToyShapesTest, UnknownNamesAndEmptySizesGiveNothing) {
    EXPECT_FALSE(ToyShapes::Has("dragon"));
    EXPECT_TRUE(ToyShapes::Make("dragon", {4, 4}).Empty());
    // One zero side is enough, even with the other at 4.
    EXPECT_TRUE(ToyShapes::Make("cat", {0, 4}).Empty());
}

}  // namespace
