/*
 * Runs the seeded input generator against a real runtime and records what a game would see of it.
 * Play steps frames until the monkey is done while a hook notes the pointer and back key, and the
 * tests then compare whole records or check bounds on them. The runs are not timed against a real
 * clock, so a record depends on the seed, the event count and the targets.
 */
#include "engine/input/InputMonkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {

// What the game sees of the monkey, frame by frame: the pointer's edges and place, the back key.
struct MonkeyRun {
    std::vector<std::string> frames;
    std::vector<glm::vec2> presses;
    long sent = 0;
    Engine::InputMonkey::Counts counts;
    bool heldAtEnd = false;
    bool outOfScreen = false;
};

MonkeyRun Play(std::uint32_t seed, long events, Engine::InputMonkey::Targets targets = nullptr) {
    Engine::Runtime rt;
    rt.Module<Engine::Screen>().SetSize(1080, 1920);
    MonkeyRun run;
    Engine::InputMonkey monkey(rt, {.seed = seed, .events = events, .targets = std::move(targets)});
    // Ordered one after the latch, so the hook reads this frame's input and not that of the frame
    // before.
    rt.AddPhaseHook(
        Engine::FramePhase::Input,
        [&] {
            const Engine::Input& in = Engine::Input::Get();
            const glm::vec2 p = in.PointerPosition();
            // On a 1080 by 1920 screen the last pixel is 1079, 1919. The flag only ever goes up,
            // so one bad frame is enough to fail.
            run.outOfScreen |= p.x < 0 || p.y < 0 || p.x > 1079 || p.y > 1919;
            if (in.PointerDown()) run.presses.push_back(p);
            // A press at 300.7, 400.2 is noted as "DH 300,400": the casts drop the fraction.
            run.frames.push_back(std::string(in.PointerDown() ? "D" : "") + (in.PointerHeld() ? "H" : "") +
                                 (in.PointerUp() ? "U" : "") + (in.BackPressed() ? "B" : "") + " " +
                                 std::to_string(static_cast<int>(p.x)) + "," +
                                 std::to_string(static_cast<int>(p.y)));
        },
        Engine::Input::kLatchOrder + 1);
    // The frame cap keeps a monkey that never finishes from hanging the test.
    for (int frame = 0; frame < 100000 && !monkey.Done(); ++frame) rt.Step(1.0f / 60.0f);
    rt.Step(1.0f / 60.0f);  // a release fed in the last frame is latched in this one
    run.sent = monkey.EventsSent();
    run.counts = monkey.GestureCounts();
    run.heldAtEnd = Engine::Input::Get().PointerHeld();
    return run;
}

TEST(InputMonkeyTest, TheSeedDecidesEveryEvent) {
    // The run with another seed is needed because a monkey that ignored its seed would still
    // repeat itself.
    const MonkeyRun first = Play(7, 3000), again = Play(7, 3000), other = Play(8, 3000);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_NE(first.frames, other.frames);
}

TEST(InputMonkeyTest, SendsItsEventsInEveryKindOfGestureOnScreenAndLetsGo) {
    const MonkeyRun run = Play(1, 20000);
    EXPECT_GE(run.sent, 20000);
    EXPECT_LT(run.sent, 20000 + 200);  // stops after the gesture that reaches the count
    EXPECT_FALSE(run.heldAtEnd);
    EXPECT_FALSE(run.outOfScreen);
    const Engine::InputMonkey::Counts& c = run.counts;
    for (long count : {c.taps, c.mashes, c.drags, c.slides, c.longPresses, c.secondFingers, c.backs, c.waits})
        EXPECT_GT(count, 0);
}

TEST(InputMonkeyTest, AboutHalfThePressesGoWhereTheTargetsSay) {
    const glm::vec2 button(300, 400);
    const MonkeyRun run = Play(3, 5000, [&](std::vector<Engine::InputMonkey::Target>& out) {
        out.push_back({button, glm::vec2(900, 1500)});
    });
    long onButton = 0;
    for (const glm::vec2& p : run.presses) onButton += glm::length(p - button) < 1.0f ? 1 : 0;
    // With 40 of 100 presses on the button the share is 0.4. With no presses at all it would be 0
    // / 0, which is not a number and fails both comparisons. The wide bounds leave room for the
    // chance in a single seed.
    const double share = static_cast<double>(onButton) / static_cast<double>(run.presses.size());
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.8);
}

}  // namespace
