#include "gameplay/PopItSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PopItTestLevel.h"

namespace {

using GameplayTesting::PopItTestLevel;

// A solved row of eight bubbles across the table, in the pop phase.
class PopItSweepTest : public ::testing::Test {
protected:
    PopItSweepTest() {
        row.piece->SetFinishPosition();
        level.rt.Step(1 / 60.0f);
    }

    glm::vec2 Screen(const PopItItem& bubble) const {
        return level.ScreenPoint(bubble.GetTransform().Position());
    }
    // A point of the row's centre line just beyond its first or last bubble.
    glm::vec2 LeftEnd() const { return Screen(*row.bubbles.front()) - glm::vec2(60.0f, 0.0f); }
    glm::vec2 RightEnd() const { return Screen(*row.bubbles.back()) + glm::vec2(60.0f, 0.0f); }

    PopItTestLevel level;
    PopItTestLevel::Piece& row = level.AddPiece({0.0f, 1.0f}, {0.0f, -3.0f}, 8);
};

TEST_F(PopItSweepTest, AOneFrameSwipeAcrossTheRowFindsEveryBubbleInTheOrderReached) {
    std::vector<PopItItem*> reversed(row.bubbles.rbegin(), row.bubbles.rend());
    EXPECT_EQ(PopItSweep::BubblesAlong(level.Camera(), LeftEnd(), RightEnd()), row.bubbles);
    EXPECT_EQ(PopItSweep::BubblesAlong(level.Camera(), RightEnd(), LeftEnd()), reversed);
    // Testing just where the finger was in the two frames (rays as far apart as the swipe is
    // long) misses the bubbles in between.
    const glm::vec2 a = Screen(*row.bubbles.front()), b = Screen(*row.bubbles.back());
    EXPECT_EQ(PopItSweep::BubblesAlong(level.Camera(), a, b, glm::length(b - a)),
              (std::vector<PopItItem*>{row.bubbles.front(), row.bubbles.back()}));
    // A finger at rest tests its one point.
    EXPECT_EQ(PopItSweep::BubblesAlong(level.Camera(), a, a), std::vector<PopItItem*>{row.bubbles.front()});

    // Into a kept buffer: the last frame's bubbles are gone, this frame's are there in order.
    std::vector<PopItItem*> buffer{row.bubbles.back(), nullptr};
    PopItSweep::BubblesAlong(level.Camera(), LeftEnd(), RightEnd(), PopItSweep::SampleSpacing(level.Camera()),
                             buffer);
    EXPECT_EQ(buffer, row.bubbles);
    PopItSweep::BubblesAlong(level.Camera(), LeftEnd() - glm::vec2(40.0f, 0.0f), LeftEnd(), 4.0f, buffer);
    EXPECT_TRUE(buffer.empty());
}

TEST_F(PopItSweepTest, SamplesWellInsideABubblesRadiusOnScreen) {
    const float radius = glm::length(level.ScreenPoint(row.bubbles[0]->GetTransform().Position() +
                                                       glm::vec3(PopItTestLevel::kBubbleRadius, 0.0f, 0.0f)) -
                                     Screen(*row.bubbles[0]));
    const float spacing = PopItSweep::SampleSpacing(level.Camera());
    EXPECT_GT(spacing, 1.0f);
    EXPECT_LT(spacing, 0.6f * radius);

    // A slide along the row's edge, through the rim of every dome, still finds them all.
    const glm::vec2 edge(0.0f, 0.8f * radius);
    EXPECT_EQ(PopItSweep::BubblesAlong(level.Camera(), LeftEnd() + edge, RightEnd() + edge), row.bubbles);
}

TEST_F(PopItSweepTest, PopAlongPopsEachBubbleOnceInTheSameFrame) {
    std::vector<Engine::Transform*> popped;
    Engine::Subscription sub =
        PopItItem::OnPopItem.Subscribe([&](Engine::Transform& t) { popped.push_back(&t); });
    row.bubbles[3]->Pop();
    popped.clear();

    EXPECT_EQ(PopItSweep::PopAlong(level.Camera(), LeftEnd(), RightEnd()), 7);
    ASSERT_EQ(popped.size(), 7u);
    EXPECT_EQ(std::count(popped.begin(), popped.end(), &row.bubbles[3]->GetTransform()), 0);
    for (PopItItem* bubble : row.bubbles) EXPECT_TRUE(bubble->IsUse());
    // Sliding back over them before they settle pops nothing.
    level.rt.Step(1 / 60.0f);
    EXPECT_EQ(PopItSweep::PopAlong(level.Camera(), RightEnd(), LeftEnd()), 0);
}

TEST_F(PopItSweepTest, WithNothingPoppableTheSweepFindsNothing) {
    for (PopItItem* bubble : row.bubbles) bubble->Hide();
    EXPECT_EQ(PopItSweep::SampleSpacing(level.Camera()), PopItSweep::kFallbackSpacingPixels);
    EXPECT_TRUE(PopItSweep::BubblesAlong(level.Camera(), LeftEnd(), RightEnd()).empty());
}

}  // namespace
