/*
 * Checks the edge and size setters by resulting geometry, not by stored offsets. The fixture
 * stretches a child across a 400 by 300 parent, a test calls a setter, and MarginsIn turns the
 * world corners of both rects into four inward distances to compare. Sizes are read straight from
 * the child.
 */
#include "core/RectTransformExtensions.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace {

using Quillmont::Core::RectTransformExtensions;

// Distances of a child's edges from its parent's edges, positive inwards.
struct Margins {
    // A negative value means the child's edge lies outside the parent, as with the bottom of -40
    // below.
    float left, right, top, bottom;
};

// Two opposite corners suffice: corner 0 gives left and bottom, corner 2 gives right and top. This
// holds only while neither rect is rotated.
Margins MarginsIn(const Engine::RectTransform& parent, const Engine::RectTransform& child) {
    glm::vec3 p[4], c[4];
    parent.GetWorldCorners(p);
    child.GetWorldCorners(c);
    // Corners: bottom-left, top-left, top-right, bottom-right.
    return {c[0].x - p[0].x, p[2].x - c[2].x, p[2].y - c[2].y, c[0].y - p[0].y};
}

class RectTransformExtensionsTest : public ::testing::Test {
protected:
    Engine::Runtime rt;
    Engine::RectTransform& parent = Engine::RectTransform::Create("panel");
    // Must stay below parent, since members are initialised in declaration order and this one uses
    // it.
    Engine::RectTransform& child = Engine::RectTransform::Create("cell", parent);

    void SetUp() override {
        parent.SetSizeDelta({400, 300});
        child.SetStretched();
    }
};

TEST_F(RectTransformExtensionsTest, AllBordersLeavesTheSameMarginOnEverySide) {
    child.SetPivot({0.2f, 0.7f});  // the pivot must not matter
    RectTransformExtensions::SetAllBorders(child, 65);
    const Margins m = MarginsIn(parent, child);
    EXPECT_FLOAT_EQ(m.left, 65);
    EXPECT_FLOAT_EQ(m.right, 65);
    EXPECT_FLOAT_EQ(m.top, 65);
    EXPECT_FLOAT_EQ(m.bottom, 65);
    // Each axis loses the border twice: 400 - 2 * 65 = 270 and 300 - 2 * 65 = 170.
    EXPECT_EQ(child.Size(), glm::vec2(400 - 130, 300 - 130));
}

TEST_F(RectTransformExtensionsTest, EachEdgeMovesOnlyItself) {
    struct Case {
        const char* name;
        std::function<void(Engine::RectTransform&)> set;
        Margins expected;
    };
    const Case cases[] = {
        {"left", [](auto& rt) { RectTransformExtensions::SetLeft(rt, 10); }, {10, 5, 5, 5}},
        {"right", [](auto& rt) { RectTransformExtensions::SetRight(rt, 20); }, {5, 20, 5, 5}},
        {"top", [](auto& rt) { RectTransformExtensions::SetTop(rt, 30); }, {5, 5, 30, 5}},
        {"bottom", [](auto& rt) { RectTransformExtensions::SetBottom(rt, -40); }, {5, 5, 5, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child is shared by all cases, so every edge goes back to 5 first; an edge moved by
        // an earlier case would otherwise fail the next one.
        RectTransformExtensions::SetAllBorders(child, 5);
        c.set(child);
        const Margins m = MarginsIn(parent, child);
        EXPECT_FLOAT_EQ(m.left, c.expected.left);
        EXPECT_FLOAT_EQ(m.right, c.expected.right);
        EXPECT_FLOAT_EQ(m.top, c.expected.top);
        EXPECT_FLOAT_EQ(m.bottom, c.expected.bottom);
    }
}

TEST_F(RectTransformExtensionsTest, WidthAndHeightAreRelativeToTheAnchors) {
    // On a stretched child the value is added to the anchored span: 400 - 100 = 300 wide, then 300
    // + 20 = 320 high.
    RectTransformExtensions::SetWidth(child, -100);
    EXPECT_EQ(child.Size(), glm::vec2(300, 300));
    RectTransformExtensions::SetHeight(child, 20);
    EXPECT_EQ(child.Size(), glm::vec2(300, 320));

    // With both anchors at one point the span is zero, so the values become the size itself.
    child.SetPointAnchored({0.5f, 0.5f}, {10, 10});
    RectTransformExtensions::SetWidth(child, 120);
    RectTransformExtensions::SetHeight(child, 80);
    EXPECT_EQ(child.Size(), glm::vec2(120, 80));
}

}  // namespace
