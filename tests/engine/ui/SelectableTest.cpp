/*
 * Drives a button with scripted pointers and checks its selection states, its clicks and the look
 * each state gives its image. Pointer calls only queue steps; the frames stepped by Run() or by
 * hand play them, after which a test reads the recorded states and the click count. Those records
 * build up over a whole test, so a test that wants a fresh list clears it. The later tests cover
 * tints, fades, sprite swaps and selection, which use the same state changes.
 */
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTestSupport.h"

namespace {

using Engine::Button;
using Engine::SelectionState;
using PointerTest::PointerFixture;
using States = std::vector<std::string>;

// Records the state changes through both the hook and the event, to show they agree.
class StateProbe : public Engine::Button {
public:
    States hooked;

protected:
    // Overrides the hook without calling the base, so the list holds what the hook was told and
    // nothing else.
    void OnSelectionStateChanged(SelectionState state, bool) override {
        hooked.push_back(Engine::ToString(state));
    }
};

// Member order matters: the image must exist before the button is added to it, and the list and
// counter before the subscriptions that write to them.
struct SelectableTest : PointerFixture {
    Engine::Image& image = Box("button", {540, 960});
    StateProbe& button = image.GetGameObject().AddComponent<StateProbe>();
    States seen;
    int clicks = 0;
    Engine::Subscription stateSub = button.onSelectionStateChanged.Subscribe(
        [this](SelectionState s) { seen.push_back(Engine::ToString(s)); });
    Engine::Subscription clickSub = button.onClick.Subscribe([this] { ++clicks; });

    // With no fade a state's colour is there at once, so a test can compare it right after the
    // change.
    void Instant() {
        Engine::ColorBlock c = button.Colors();
        c.fadeDuration = 0;
        button.SetColors(c);
    }
};

// A touch enters the button as it lands, so Highlighted comes before Pressed, and it leaves when
// lifted, so the walk ends in Normal.
TEST_F(SelectableTest, PressAndReleaseWalkTheStates) {
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
    pointer.Press({540, 960}).Wait(2).Release();
    Run();
    EXPECT_EQ(seen, (States{"Highlighted", "Pressed", "Normal"}));
    EXPECT_EQ(button.hooked, seen);
    EXPECT_EQ(clicks, 1);

    // With a mouse the pointer stays over it after the release.
    seen.clear();
    Engine::ScriptedPointer mouse(rt, Engine::kMousePointerId);
    mouse.MoveTo({540, 960}).Press({540, 960}).Release().MoveTo({10, 10});
    while (!mouse.Idle()) Frames();
    // Highlighted appears twice because the release leaves the mouse over the button; Normal comes
    // only with the move away.
    EXPECT_EQ(seen, (States{"Highlighted", "Pressed", "Highlighted", "Normal"}));
    EXPECT_EQ(clicks, 2);
}

// Coming back while still held goes straight to Pressed, with no Highlighted between, and the
// release then ends in Normal.
TEST_F(SelectableTest, SlidingOffWhileHeldLeavesPressed) {
    pointer.Press({540, 960}).MoveTo({100, 100}).MoveTo({540, 960}).Release();
    Run();
    EXPECT_EQ(seen, (States{"Highlighted", "Pressed", "Normal", "Pressed", "Normal"}));
}

TEST_F(SelectableTest, NonInteractableGetsNoClickAndShowsDisabled) {
    Instant();
    const glm::vec4 disabled = button.Colors().disabled;
    button.SetInteractable(false);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image.Color(), disabled);
    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(clicks, 0);
    // The tap adds no entry: a disabled button doesn't pass through Highlighted or Pressed.
    EXPECT_EQ(seen, States{"Disabled"});
    // A click made from code is refused in the same way as one from the pointer.
    button.Click();
    EXPECT_EQ(clicks, 0);

    button.SetInteractable(true);
    EXPECT_EQ(image.Color(), glm::vec4(1.0f));
    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(clicks, 1);
}

// Interactable is checked when the click lands, not only when the press began.
TEST_F(SelectableTest, TurnedOffMidPressGetsNoClick) {
    // The script has no release yet, so Run() returns with the pointer still down and the button
    // held.
    pointer.Press({540, 960}).Wait(1);
    Run();
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Pressed);
    button.SetInteractable(false);
    pointer.Release();
    Run();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
}

// The group sits on the canvas, an ancestor of the button. IsInteractable() takes groups into
// account, while Interactable() is the button's own flag and stays true, so lifting the group's
// block restores the button by itself.
TEST_F(SelectableTest, CanvasGroupMakesItNonInteractable) {
    auto& group = canvasObject->AddComponent<Engine::CanvasGroup>();
    group.SetInteractable(false);
    Frames();  // the state follows groups once a frame
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(button.Interactable());
    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(clicks, 0);

    group.SetInteractable(true);
    Frames();
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(clicks, 1);
}

// Tints multiply the graphic's own colour, including one set after the button was added.
TEST_F(SelectableTest, ColorTintPerState) {
    Engine::ColorBlock c;
    c.normal = {1, 1, 1, 1};
    c.highlighted = {0.5f, 1, 1, 1};
    c.pressed = {0.25f, 0.5f, 1, 1};
    c.fadeDuration = 0;
    button.SetColors(c);
    image.SetColor({0.8f, 0.6f, 0.4f, 1});
    pointer.Press({540, 960});
    Run();
    // Channel by channel: 0.25 * 0.8 = 0.2, 0.5 * 0.6 = 0.3 and 1 * 0.4 = 0.4. The release must
    // give back the image's own colour, so the product can't be stored over it.
    EXPECT_EQ(image.Color(), glm::vec4(0.2f, 0.3f, 0.4f, 1));
    pointer.Release();
    Run();
    EXPECT_EQ(image.Color(), glm::vec4(0.8f, 0.6f, 0.4f, 1));
}

// The fade runs on unscaled time, so menus over a paused game still respond.
TEST_F(SelectableTest, ColorFadeRunsWhilePaused) {
    Engine::ColorBlock c;
    c.pressed = {0, 0, 0, 1};
    c.fadeDuration = 0.2f;
    button.SetColors(c);
    Engine::Time::SetTimeScale(0);
    pointer.Press({540, 960});
    // Six steps of 0.01 s are well inside the 0.2 s fade. The thirty that follow add 0.3 s, more
    // than enough to finish it.
    for (int i = 0; i < 6; ++i) rt.Step(0.01f);  // partway
    const float mid = image.Color().r;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    for (int i = 0; i < 30; ++i) rt.Step(0.01f);
    EXPECT_EQ(image.Color(), glm::vec4(0, 0, 0, 1));
    // The time scale is global, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SelectableTest, SpriteSwap) {
    const Engine::Sprite normal(Engine::Texture::Solid(255, 255, 255));
    const Engine::Sprite pressed(Engine::Texture::Solid(0, 0, 0));
    image.SetSprite(normal);
    button.SetTransition(Engine::SelectableTransition::SpriteSwap);
    Engine::SpriteState sprites;
    // Only the pressed state gets a sprite; the others have to fall back to the image's own.
    sprites.pressed = pressed;
    button.SetSpriteStates(sprites);

    pointer.Press({540, 960});
    Run();
    EXPECT_EQ(image.GetSprite().texture, pressed.texture);
    pointer.Release();
    Run();
    // Highlighted has no sprite of its own: back to the normal one.
    EXPECT_EQ(image.GetSprite().texture, normal.texture);
}

// The event system holds one selection at a time: selecting the other button deselects this one,
// and a null selection leaves neither selected.
TEST_F(SelectableTest, SelectedShowsUntilAnotherIsSelected) {
    button.Select();
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Selected);
    auto& other = Box("other", {100, 100}).GetGameObject().AddComponent<Button>();
    other.Select();
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(other.CurrentSelectionState(), SelectionState::Selected);
    events.SetSelected(nullptr);
    EXPECT_EQ(other.CurrentSelectionState(), SelectionState::Normal);
}

}  // namespace
