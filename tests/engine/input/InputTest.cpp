#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedPointer.h"

namespace {

using Engine::InputEvent;
using Engine::Key;

// What a component sees in its OnFrame, to show the latch runs before game code.
class PointerProbe : public Engine::Component {
public:
    std::vector<std::string> flags;
    std::vector<glm::vec2> positions;

protected:
    void OnFrame() override {
        auto& in = Engine::Input::Get();
        std::string f;
        if (in.PointerDown()) f += 'D';
        if (in.PointerHeld()) f += 'H';
        if (in.PointerUp()) f += 'U';
        flags.push_back(f.empty() ? "-" : f);
        positions.push_back(in.PointerPosition());
    }
};

struct InputFixture : ::testing::Test {
    Engine::Runtime rt;
    PointerProbe& probe = rt.CreateGameObject("probe").AddComponent<PointerProbe>();
    Engine::Input& input = rt.Module<Engine::Input>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1 / 60.f);
    }
};

TEST_F(InputFixture, PressHoldMoveReleaseAcrossFrames) {
    Engine::ScriptedPointer pointer(rt);
    pointer.Press({10, 20}).MoveTo({30, 40}).Wait(1).MoveTo({50, 60}).Release();
    Frames(6);
    EXPECT_EQ(probe.flags, (std::vector<std::string>{"DH", "H", "H", "H", "U", "-"}));
    // The position follows each move in the frame it arrives, and stays after the release.
    const std::vector<glm::vec2> expected{{10, 20}, {30, 40}, {30, 40}, {50, 60}, {50, 60}, {50, 60}};
    EXPECT_EQ(probe.positions, expected);
    EXPECT_TRUE(pointer.Idle());
}

// Edges that arrive between two frames are spread so that each frame shows at most one per pointer.
TEST_F(InputFixture, EdgesArrivingTogetherAreReportedOnePerFrame) {
    const glm::vec2 p{100, 100};
    const InputEvent down = InputEvent::PointerDown(0, p), up = InputEvent::PointerUp(0, p);
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> framesOfEvents;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"tap between two frames", {{down, up}, {}, {}}, {"DH", "U", "-"}},
        {"double tap between two frames",
         {{down, up, down, up}, {}, {}, {}, {}},
         {"DH", "U", "DH", "U", "-"}},
        {"release and press again between frames", {{down}, {up, down}, {up}, {}}, {"DH", "U", "DH", "U"}},
        {"press held across a lone move", {{down}, {InputEvent::PointerMove(0, p)}, {up}}, {"DH", "H", "U"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime local;
        auto& localProbe = local.CreateGameObject("probe").AddComponent<PointerProbe>();
        Engine::ScriptedPointer pointer(local);
        for (const auto& events : c.framesOfEvents) pointer.Frame(events);
        for (std::size_t i = 0; i < c.expected.size(); ++i) local.Step(1 / 60.f);
        EXPECT_EQ(localProbe.flags, c.expected);
    }
}

TEST_F(InputFixture, MovesAfterATapWaitBehindItsRelease) {
    // Down, move, up, move, all before one frame: the first move lands with the down, the second
    // one after the postponed up, so positions keep their order.
    input.Feed(InputEvent::PointerDown(0, {1, 1}));
    input.Feed(InputEvent::PointerMove(0, {2, 2}));
    input.Feed(InputEvent::PointerUp(0, {3, 3}));
    input.Feed(InputEvent::PointerMove(0, {4, 4}));
    Frames(2);
    EXPECT_EQ(probe.flags, (std::vector<std::string>{"DH", "U"}));
    EXPECT_EQ(probe.positions, (std::vector<glm::vec2>{{2, 2}, {4, 4}}));
}

TEST_F(InputFixture, WithMultiTouchOffASecondFingerIsIgnoredUntilTheFirstLifts) {
    ASSERT_FALSE(input.MultiTouchEnabled());
    Engine::ScriptedPointer first(rt, 1), second(rt, 2);
    first.Press({10, 10}).Wait(1).Release();
    second.Wait(1).Press({500, 500}).MoveTo({600, 600}).Release().Press({700, 700});
    Frames(5);
    // Frame 2: the second finger goes down, frame 3 it moves while the first lifts; frame 4 it
    // lifts unseen, frame 5 it presses again and is now the pointer.
    EXPECT_EQ(probe.flags, (std::vector<std::string>{"DH", "H", "U", "-", "DH"}));
    EXPECT_EQ(probe.positions, (std::vector<glm::vec2>{{10, 10}, {10, 10}, {10, 10}, {10, 10}, {700, 700}}));
    EXPECT_EQ(input.Touches().size(), 1u);
}

TEST_F(InputFixture, WithMultiTouchOnEveryFingerIsTrackedAndTheFirstIsThePointer) {
    input.SetMultiTouchEnabled(true);
    Engine::ScriptedPointer first(rt, 1), second(rt, 2);
    first.Press({10, 10}).Wait(1).Release();
    second.Press({500, 500}).MoveTo({600, 600});
    Frames(2);
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[1].phase, Engine::TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[1].position, glm::vec2(600, 600));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 10));
    Frames(1);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.Touches()[0].phase, Engine::TouchPhase::Ended);
    Frames(1);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, 2);
    EXPECT_FALSE(input.PointerHeld());  // the second finger does not take over the pointer
}

TEST_F(InputFixture, MouseHoverMovesThePointerWithoutPressing) {
    input.Feed(InputEvent::PointerMove(Engine::kMousePointerId, {5, 6}));
    Frames(1);
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 6));
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.PointerDown());
}

TEST_F(InputFixture, BackKeyAndKeyboardEdges) {
    struct Case {
        Key key;
        bool back;
    };
    for (Case c : {Case{Key::Escape, true}, Case{Key::Back, true}, Case{Key::Space, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        input.Feed(InputEvent::KeyDown(c.key));
        Frames(1);
        EXPECT_EQ(input.BackPressed(), c.back);
        EXPECT_TRUE(input.KeyDown(c.key));
        EXPECT_TRUE(input.KeyHeld(c.key));
        input.Feed(InputEvent::KeyDown(c.key));  // auto-repeat is not a new press
        Frames(1);
        EXPECT_FALSE(input.BackPressed());
        EXPECT_FALSE(input.KeyDown(c.key));
        EXPECT_TRUE(input.KeyHeld(c.key));
        input.Feed(InputEvent::KeyUp(c.key));
        Frames(1);
        EXPECT_TRUE(input.KeyUp(c.key));
        EXPECT_FALSE(input.KeyHeld(c.key));
    }
    // A key pressed and released between two frames: down now, up next frame.
    input.Feed(InputEvent::KeyDown(Key::A));
    input.Feed(InputEvent::KeyUp(Key::A));
    Frames(1);
    EXPECT_TRUE(input.KeyDown(Key::A));
    EXPECT_FALSE(input.KeyUp(Key::A));
    Frames(1);
    EXPECT_TRUE(input.KeyUp(Key::A));
    EXPECT_FALSE(input.KeyHeld(Key::A));
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverythingNextFrame) {
    input.Feed(InputEvent::PointerDown(0, {1, 1}));
    input.Feed(InputEvent::KeyDown(Key::Left));
    Frames(1);
    input.Feed(InputEvent::PointerMove(0, {9, 9}));  // dropped with the release
    input.ReleaseAll();
    Frames(1);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_TRUE(input.PointerCanceled());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.KeyUp(Key::Left));
    EXPECT_FALSE(input.KeyHeld(Key::Left));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(1, 1));
    // A later up for the released finger is not a second release.
    input.Feed(InputEvent::PointerUp(0, {1, 1}));
    Frames(1);
    EXPECT_FALSE(input.PointerUp());
    EXPECT_FALSE(input.PointerCanceled());

    // A finger that lifts is not a cancel.
    input.Feed(InputEvent::PointerDown(0, {1, 1}));
    input.Feed(InputEvent::PointerUp(0, {1, 1}));
    Frames(2);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerCanceled());
}

TEST_F(InputFixture, DragMovesInEqualStepsAndEndsOnTheTarget) {
    Engine::ScriptedPointer pointer(rt);
    pointer.DragTo({0, 0}, {90, 30}, 3);
    EXPECT_EQ(pointer.PendingFrames(), 5u);
    Frames(5);
    EXPECT_EQ(probe.flags, (std::vector<std::string>{"DH", "H", "H", "H", "U"}));
    EXPECT_EQ(probe.positions, (std::vector<glm::vec2>{{0, 0}, {30, 10}, {60, 20}, {90, 30}, {90, 30}}));
    EXPECT_FALSE(pointer.ScriptedPressed());
}

// The autoplayer keeps extending its script while it plays, long past the point where the played
// part of the storage is dropped: every step still comes out once, in order, waits included.
TEST_F(InputFixture, AScriptExtendedWhileItPlaysFeedsEveryStepInOrder) {
    Engine::ScriptedPointer pointer(rt);
    std::vector<glm::vec2> expected;
    pointer.Press({0, 0});
    expected.push_back({0, 0});
    for (int i = 1; i <= 300; ++i) {
        // Two steps in, one out: the script grows as it plays.
        const glm::vec2 p{static_cast<float>(i), 0};
        pointer.MoveTo(p);
        if (i % 50 == 0) {
            pointer.Wait(1);
            expected.push_back(p);
            expected.push_back(p);
        } else {
            expected.push_back(p);
        }
        Frames(1);
        ASSERT_EQ(pointer.PendingFrames() + probe.positions.size(), expected.size());
    }
    pointer.Release();
    expected.push_back(expected.back());
    Frames(static_cast<int>(pointer.PendingFrames()));
    EXPECT_TRUE(pointer.Idle());
    EXPECT_EQ(probe.positions, expected);
    EXPECT_EQ(probe.flags.front(), "DH");
    EXPECT_EQ(probe.flags.back(), "U");
    // Cleared midway, nothing more is fed.
    pointer.Press({5, 5}).MoveTo({6, 6}).MoveTo({7, 7});
    Frames(1);
    pointer.Clear();
    Frames(2);
    EXPECT_EQ(probe.positions.back(), glm::vec2(5, 5));
    EXPECT_TRUE(pointer.Idle());
}

}  // namespace
