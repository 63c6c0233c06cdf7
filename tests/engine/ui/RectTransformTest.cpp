/*
 * Checks how anchors, pivot, anchored position and size delta resolve against a parent into a rect
 * and a Transform position, and how writes from the other side (corner offsets, a moved Transform,
 * a wanted size) feed back into those values. The fixture gives each test a fresh 400 x 200
 * parent, and a test hangs its own children from it. A table covers single resolutions; the other
 * tests change something afterwards and read again. Nothing runs a layout pass: values are read
 * straight after the setters and must already be current.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using namespace Engine;

// The expected vec4 holds x, y, width and height, so z and w are a size and not the far corner.
void ExpectRect(const UiRect& r, glm::vec4 expected) {
    EXPECT_FLOAT_EQ(r.x, expected.x);
    EXPECT_FLOAT_EQ(r.y, expected.y);
    EXPECT_FLOAT_EQ(r.width, expected.z);
    EXPECT_FLOAT_EQ(r.height, expected.w);
}

void ExpectVec2(glm::vec2 v, glm::vec2 expected) {
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
}

// The Runtime is declared before the parent because members are built in that order, and the
// parent is created in the initialiser list.
class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() : parent(RectTransform::Create("parent")) { parent.SetSizeDelta({400, 200}); }
    Runtime rt;
    RectTransform& parent;
};

// The parent's pivot comes last with a default, so only the rows that move it have to name it.
struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec4 rect;   // x, y, width, height in the child's space
    glm::vec2 local;  // the Transform's local position
    glm::vec2 parentPivot = {0.5f, 0.5f};
};

// The parent is 400 x 200.
const Case kCases[] = {
    {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
    {"top-left point, top-left pivot",
     {0, 1},
     {0, 1},
     {0, 1},
     {5, -5},
     {100, 50},
     {0, -50, 100, 50},
     {-195, 95}},
    {"full stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
    {"horizontal stretch, bottom-left pivot",
     {0, .5f},
     {1, .5f},
     {0, 0},
     {20, 0},
     {-40, 30},
     {0, 0, 360, 30},
     {-180, 0}},
    {"middle half stretch, bottom-right pivot",
     {.25f, 0},
     {.75f, 1},
     {1, 0},
     {0, 0},
     {0, 0},
     {-200, 0, 200, 200},
     {100, -100}},
    {"centre point in a parent pivoted bottom-left",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {10, 10},
     {-5, -5, 10, 10},
     {200, 100},
     {0, 0}},
    {"right edge point in a parent pivoted top-right",
     {1, .5f},
     {1, .5f},
     {1, .5f},
     {-10, 0},
     {50, 20},
     {-50, -10, 50, 20},
     {-10, -100},
     {1, 1}},
};

// Taking the horizontal stretch row: the anchors span the full 400, so the width is 400 - 40 =
// 360, while the anchors meet vertically and the height is the delta of 30 alone. The pivot sits
// 20 in from the left edge, -200 + 20 = -180, and as it is the rect's own lower-left corner the
// rect starts at 0, 0.
TEST_F(RectTransformTest, ResolvesAnchorsPivotsAndOffsets) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        parent.SetPivot(c.parentPivot);
        auto& child = RectTransform::Create("child", parent);
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.position);
        child.SetSizeDelta(c.sizeDelta);
        ExpectRect(child.Rect(), c.rect);
        const glm::vec3 local = child.GetTransform().LocalPosition();
        ExpectVec2(local, c.local);
        // Detached before the next row changes the parent's pivot, so each row is resolved with
        // its own child only.
        child.GetTransform().SetParent(nullptr);
    }
}

// The lopsided pivot is deliberate: offsets are measured from the anchors to the corners, so the
// pivot must not show in the results.
TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheirAnchors) {
    auto& child = RectTransform::Create("child", parent);
    child.SetPivot({0.25f, 0.75f});
    child.SetStretched({10, 20}, {-30, -40});  // inset 10 left, 20 bottom, 30 right, 40 top
    const UiRect r = child.Rect();
    EXPECT_FLOAT_EQ(r.width, 400 - 10 - 30);
    EXPECT_FLOAT_EQ(r.height, 200 - 20 - 40);
    ExpectVec2(child.OffsetMin(), {10, 20});
    ExpectVec2(child.OffsetMax(), {-30, -40});

    // Corner 0 is the lower left and corner 2 the upper right. The parent is at the origin with a
    // centred pivot, so it covers -200..200 by -100..100 in world space.
    glm::vec3 c[4];
    child.GetWorldCorners(c);
    ExpectVec2(c[0], {-200 + 10, -100 + 20});
    ExpectVec2(c[2], {200 - 30, 100 - 40});

    // Moving one corner leaves the other where it was.
    child.SetOffsetMax({0, 0});
    // Only the size and the pivot's position may change here: the rect grows from 360 x 140 to 390
    // x 180 with its lower-left corner fixed.
    child.GetWorldCorners(c);
    ExpectVec2(c[0], {-190, -80});
    ExpectVec2(c[2], {200, 100});
    child.SetOffsetMin({-5, 0});
    child.GetWorldCorners(c);
    ExpectVec2(c[0], {-205, -100});
    ExpectVec2(c[2], {200, 100});
}

// Only the outermost rect is resized, and the innermost one is read. The change has to pass
// through two stretched levels, which takes the bar's width to 600 - 40 - 10 = 550.
TEST_F(RectTransformTest, NestedRectsFollowAParentResize) {
    parent.GetTransform().SetLocalPosition({1000, 500, 0});
    auto& panel = RectTransform::Create("panel", parent);
    panel.SetStretched({20, 20}, {-20, -20});
    auto& bar = RectTransform::Create("bar", panel);
    bar.SetAnchors({0, 1}, {1, 1});  // along the top edge
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({-10, 30});
    auto& icon = RectTransform::Create("icon", bar);
    icon.SetAnchors({1, 0.5f}, {1, 0.5f});
    icon.SetSizeDelta({16, 16});
    icon.SetAnchoredPosition({-8, 0});

    glm::vec3 c[4];
    icon.GetWorldCorners(c);
    // panel: x 820..1180, y 420..580; bar: x 825..1175, y 550..580; icon's centre 8 in from the right.
    ExpectVec2(c[0], {1175 - 16, 565 - 8});
    ExpectVec2(c[2], {1175, 565 + 8});

    parent.SetSizeDelta({600, 400});
    icon.GetWorldCorners(c);
    // panel: x 720..1280, y 320..680; bar: x 725..1275, y 650..680.
    ExpectVec2(c[0], {1275 - 16, 665 - 8});
    ExpectVec2(c[2], {1275, 665 + 8});
    EXPECT_FLOAT_EQ(bar.Rect().width, 550);

    // A re-parented rect resolves against its new parent.
    icon.GetTransform().SetParent(&panel.GetTransform(), false);
    // The anchor is now the middle of the panel's right edge, (1280, 500). The anchored position
    // of -8 and half the icon's width of 16 cancel out, so its right side lies on that edge.
    icon.GetWorldCorners(c);
    ExpectVec2(c[2], {1280 - 8 + 8, 500 + 8});
}

TEST_F(RectTransformTest, ADirectMoveOfTheTransformBecomesTheAnchoredPosition) {
    auto& child = RectTransform::Create("child", parent);
    child.SetAnchors({0, 0}, {0, 0});
    child.SetSizeDelta({10, 10});
    child.SetAnchoredPosition({30, 40});
    Transform& t = child.GetTransform();
    // The anchor is the parent's lower-left corner, (-200, -100), and adding (30, 40) gives (-170,
    // -60).
    ExpectVec2(t.LocalPosition(), {-170, -60});

    t.SetLocalPosition({-150, -60, 7});  // a position tween moved it 20 to the right
    // Worked backwards from the Transform: -150 - (-200) = 50.
    ExpectVec2(child.AnchoredPosition(), {50, 40});
    // The move survives the parent growing: the child stays 50 from the left edge.
    parent.SetSizeDelta({600, 200});
    // The result is dropped; the call is there to resolve the child against the wider parent
    // before its Transform is read. The left edge is now at -300, and -300 + 50 = -250.
    child.Rect();
    ExpectVec2(t.LocalPosition(), {-250, -60});
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 7) << "the local z is the caller's";
    child.SetAnchoredPosition({0, 0});
    ExpectVec2(t.LocalPosition(), {-300, -100});
}

// The anchors span 200 x 200 of the parent, so a size of 120 x 80 has to be stored as a delta of
// -80, -120.
TEST_F(RectTransformTest, SetSizeGivesTheResolvedSizeWhateverTheAnchors) {
    auto& child = RectTransform::Create("child", parent);
    child.SetAnchors({0, 0}, {0.5f, 1});
    child.SetSize({120, 80});
    ExpectVec2(child.Size(), {120, 80});
    ExpectVec2(child.SizeDelta(), {120 - 200, 80 - 200});
}

}  // namespace
