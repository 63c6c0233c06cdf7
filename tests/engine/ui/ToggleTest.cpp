/*
 * Checks that taps and code switch a toggle, that its checkmark shows the state, and that a group
 * keeps its members exclusive. Taps run through the scripted pointer and the event system, so they
 * also depend on where the boxes lie on the screen.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PointerTestSupport.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using Engine::Toggle;
using Engine::ToggleGroup;
using PointerTest::PointerFixture;

struct ToggleTest : PointerFixture {
    // A toggle box centred at `center` with a checkmark inside.
    Toggle& MakeToggle(const char* name, glm::vec2 center) {
        Engine::Image& box = Box(name, center, {100, 100});
        Toggle& t = box.GetGameObject().AddComponent<Toggle>();
        // The checkmark's centre is measured from the box's lower-left corner, so (50, 50) is the
        // middle of the 100 x 100 box.
        t.SetCheckmark(&Box("check", {50, 50}, {60, 60}, &RectOf(box)));
        return t;
    }
    void TapAt(glm::vec2 p) {
        pointer.Tap(p);
        Run();
    }
};

TEST_F(ToggleTest, TapFlipsAndShowsTheCheckmark) {
    Toggle& t = MakeToggle("sound", {300, 300});
    std::vector<bool> values;
    auto sub = t.onValueChanged.Subscribe([&](bool on) { values.push_back(on); });
    EXPECT_FALSE(t.Checkmark()->Enabled());
    TapAt({300, 300});
    EXPECT_TRUE(t.IsOn());
    EXPECT_TRUE(t.Checkmark()->Enabled());
    TapAt({300, 300});  // the checkmark is no raycast hit when hidden, the box still is
    EXPECT_FALSE(t.IsOn());
    EXPECT_FALSE(t.Checkmark()->Enabled());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    // The silent setter changes the state and the checkmark but raises no event. Setting the same
    // value again is no change, so the count stays at 2.
    t.SetIsOnWithoutNotify(true);
    t.SetIsOn(true);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_TRUE(t.Checkmark()->Enabled());

    t.SetInteractable(false);
    TapAt({300, 300});
    EXPECT_TRUE(t.IsOn());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    auto& group = canvasObject->AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("a", {200, 300});
    Toggle& b = MakeToggle("b", {400, 300});
    // Turned on before it joins, so the group starts with one member on.
    a.SetIsOn(true);
    a.SetGroup(&group);
    b.SetGroup(&group);
    std::vector<bool> aValues;
    auto sub = a.onValueChanged.Subscribe([&](bool on) { aValues.push_back(on); });

    TapAt({400, 300});
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    // The toggle that loses its place is told so, once, though nobody touched it.
    EXPECT_EQ(aValues, std::vector<bool>{false});
    TapAt({400, 300});  // the only one on stays on
    EXPECT_TRUE(b.IsOn());
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});

    group.SetAllowSwitchOff(true);
    TapAt({400, 300});
    EXPECT_FALSE(group.AnyTogglesOn());

    // Joining while on turns the others off.
    a.SetGroup(nullptr);
    // Outside the group it can be on together with the other toggle, which sets up the conflict
    // that joining has to settle in favour of the newcomer.
    a.SetIsOn(true);
    b.SetIsOn(true);
    a.SetGroup(&group);
    EXPECT_TRUE(a.IsOn());
    EXPECT_FALSE(b.IsOn());

    group.SetAllowSwitchOff(false);
    // Turning all off from code works even when switching off is not allowed; that rule holds back
    // taps on the last one.
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
