/*
 * Checks a slider's value rules, the way its fill and handle are placed by that value, and the
 * pointer input that changes it. Both parts are children of the 400-wide track and are moved
 * through their anchors, so a value's fraction of the range is also its fraction of the track.
 * Each change notification is kept in a list, which lets a test check that a call raised exactly
 * the events it should.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PointerTestSupport.h"

namespace {

using Engine::Slider;
using PointerTest::PointerFixture;

// A 400-wide track from x 340 to 740 at y 500, with a fill and a handle inside it.
struct SliderTest : PointerFixture {
    // The track is declared first because the slider is added to it and the fill and handle are
    // parented to it.
    Engine::Image& background = Box("slider", {540, 500}, {400, 40});
    Slider& slider = background.GetGameObject().AddComponent<Slider>();
    Engine::RectTransform& fill = RectOf(Box("fill", {0, 0}, {0, 0}, &RectOf(background)));
    Engine::RectTransform& handle = RectOf(Box("handle", {0, 0}, {30, 60}, &RectOf(background)));
    std::vector<float> values;
    Engine::Subscription sub = slider.onValueChanged.Subscribe([this](float v) { values.push_back(v); });

    // The fill gets no inset and the handle no offset, so the anchors alone decide where they lie.
    // The handle's width of 30 is a size delta over anchors that meet horizontally, so it stays
    // the same at each value.
    SliderTest() {
        fill.SetStretched();
        handle.SetAnchors({0, 0}, {0, 1});
        handle.SetSizeDelta({30, 0});
        handle.SetAnchoredPosition({0, 0});
        slider.SetFillRect(&fill);
        slider.SetHandleRect(&handle);
    }
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
    slider.SetRange(0, 10);
    struct Case {
        bool whole;
        float set, expected;
    };
    const Case cases[] = {{false, 2.5f, 2.5f}, {false, -3, 0},  {false, 12, 10},
                          {true, 2.4f, 2},     {true, 2.6f, 3}, {true, 10.7f, 10}};
    for (const Case& c : cases) {
        // The rounding mode is set before the value so that it applies to it. 10.7 ends at 10
        // because rounding must not carry a value past the maximum.
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
    // A narrower range re-clamps, and says so.
    slider.SetWholeNumbers(false);
    slider.SetValue(8);
    values.clear();
    slider.SetMaxValue(5);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(values, std::vector<float>{5});
    slider.SetValue(5);  // no change, no event
    EXPECT_EQ(values.size(), 1u);
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(values.size(), 1u);
    // The range is now 0 to 5, so a value of 1 is a fifth of the way.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.2f);
}

// (125 - 100) / 100 = 0.25 of the track, so the fill is 100 wide and the handle's centre is at 340
// + 100 = 440.
TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider.SetRange(100, 200);
    slider.SetValue(125);
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(0.25f, 1));
    EXPECT_EQ(handle.AnchorMin(), glm::vec2(0.25f, 0));
    EXPECT_EQ(handle.AnchorMax(), glm::vec2(0.25f, 1));
    EXPECT_FLOAT_EQ(fill.Size().x, 100);
    EXPECT_FLOAT_EQ(handle.WorldCenter().x, 440);

    // The same value is now measured from the right: the fill covers 0.75 to 1 and the handle sits
    // at 340 + 300 = 640.
    slider.SetDirection(Slider::Direction::RightToLeft);
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0.75f, 0));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(1, 1));
    EXPECT_FLOAT_EQ(handle.WorldCenter().x, 640);
}

// With the range of 0 to 1, a press at x 440 gives (440 - 340) / 400 = 0.25 at once, without a
// drag. The move to 640 is far over the threshold of 5 and gives 0.75; 900 would be 1.4 and clamps
// to 1.
TEST_F(SliderTest, PressAndDragSetTheValueWhenInteractable) {
    events.SetDragThreshold(5);
    pointer.Press({440, 500});
    Run();
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    pointer.MoveTo({640, 500}).MoveTo({900, 520}).Release();  // past the end clamps
    Run();
    // One event for each new value; the release adds none.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    // A loading bar: code drives it, the pointer does not.
    slider.SetInteractable(false);
    slider.SetValue(0.5f);
    pointer.Press({380, 500}).MoveTo({700, 500}).Release();
    Run();
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(fill.AnchorMax().x, 0.5f);
}

}  // namespace
