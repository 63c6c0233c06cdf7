#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

// The group is 400 x 300 with its pivot in the middle: its rect runs -200..200, -150..150.
class LayoutGroupTest : public UiFixture {
protected:
    LayoutGroupTest() : group(Element("group", Root(), {400, 300})) {}

    std::vector<RectTransform*> Children(const std::vector<glm::vec2>& sizes) {
        std::vector<RectTransform*> out;
        for (glm::vec2 s : sizes) {
            auto& c = Element("child", group, s);
            c.SetPivot({0.5f, 0.5f});
            out.push_back(&c);
        }
        return out;
    }
    // A child's rect in the group's space: min x, min y, max x, max y.
    static glm::vec4 Box(RectTransform& child) {
        const UiRect r = child.Rect();
        const glm::vec3 p = child.GetTransform().LocalPosition();
        return {p.x + r.x, p.y + r.y, p.x + r.x + r.width, p.y + r.y + r.height};
    }
    void Layout() { UiSystem::Get().UpdateCanvases(); }

    RectTransform& group;
};

TEST_F(LayoutGroupTest, HorizontalRowAlignedInThePaddedArea) {
    auto& h = group.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    h.SetPadding({10, 20, 30, 40});  // left, right, top, bottom
    h.SetSpacing(5);
    auto kids = Children({{50, 20}, {30, 40}, {60, 10}});
    Layout();
    EXPECT_EQ(Box(*kids[0]), glm::vec4(-190, 120 - 20, -140, 120));
    EXPECT_EQ(Box(*kids[1]), glm::vec4(-135, 80, -105, 120));
    EXPECT_EQ(Box(*kids[2]), glm::vec4(-100, 110, -40, 120));

    // Centred: the run of 150 in the padded 370 x 230 area starts 110 in; each child centred vertically.
    h.SetChildAlignment(Alignment::MiddleCenter);
    kids[1]->GetGameObject().SetActive(false);  // skipped: the run is now 115
    Layout();
    const float left = -190 + (370 - 115) / 2.0f;
    const float middle = -110 + 230 / 2.0f;
    EXPECT_EQ(Box(*kids[0]), glm::vec4(left, middle - 10, left + 50, middle + 10));
    EXPECT_EQ(Box(*kids[2]), glm::vec4(left + 55, middle - 5, left + 115, middle + 5));

    // Controlled sizes share the width out and fill the height.
    h.SetChildControlSize(true, true);
    h.SetPadding({});
    Layout();
    EXPECT_EQ(Box(*kids[0]), glm::vec4(-200, -150, -2.5f, 150));
    EXPECT_EQ(Box(*kids[2]), glm::vec4(2.5f, -150, 200, 150));
}

TEST_F(LayoutGroupTest, VerticalColumnFromTheTopFollowsTheGroupsSize) {
    auto& v = group.GetGameObject().AddComponent<VerticalLayoutGroup>();
    v.SetSpacing(10);
    v.SetChildAlignment(Alignment::UpperRight);
    auto kids = Children({{100, 50}, {80, 30}});
    kids[0]->SetPivot({0, 1});  // the pivot does not change where the rect goes
    Layout();
    EXPECT_EQ(Box(*kids[0]), glm::vec4(100, 100, 200, 150));
    EXPECT_EQ(Box(*kids[1]), glm::vec4(120, 60, 200, 90));

    group.SetSizeDelta({600, 300});
    v.SetReverseArrangement(true);
    Layout();
    EXPECT_EQ(Box(*kids[1]), glm::vec4(220, 120, 300, 150));
    EXPECT_EQ(Box(*kids[0]), glm::vec4(200, 60, 300, 110));
    // A later sibling order is a later place.
    v.SetReverseArrangement(false);
    kids[1]->GetTransform().SetAsFirstSibling();
    Layout();
    EXPECT_EQ(Box(*kids[1]), glm::vec4(220, 120, 300, 150));
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
    auto& grid = group.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({80, 60});
    grid.SetSpacing({10, 5});
    grid.SetPadding({20, 0, 10, 0});
    auto kids = Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    Layout();  // flexible: (380 + 10) / 90 = 4 columns
    EXPECT_EQ(grid.GridSize(6, 380), glm::ivec2(4, 2));
    EXPECT_EQ(Box(*kids[0]), glm::vec4(-180, 80, -100, 140));
    EXPECT_EQ(Box(*kids[3]), glm::vec4(90, 80, 170, 140));
    EXPECT_EQ(Box(*kids[4]), glm::vec4(-180, 15, -100, 75));
    EXPECT_EQ(kids[5]->Size(), glm::vec2(80, 60)) << "every child takes the cell size";

    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    grid.SetChildAlignment(Alignment::UpperCenter);
    Layout();  // a block 170 wide, centred in 380
    EXPECT_EQ(Box(*kids[1]), glm::vec4(-180 + 105 + 90, 80, -180 + 105 + 170, 140));
    EXPECT_EQ(Box(*kids[5]), glm::vec4(-180 + 105 + 90, 80 - 130, -180 + 105 + 170, 140 - 130));

    grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount, 4);
    EXPECT_EQ(grid.GridSize(6, 380), glm::ivec2(2, 3)) << "two columns keep it within four rows";
    EXPECT_EQ(grid.GridSize(7, 380), glm::ivec2(2, 4));
}

}  // namespace
