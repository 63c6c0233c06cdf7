/*
 * Checks the frame loop of Runtime through hooks and clocks, without any game objects. Hooks
 * registered for a phase record when they run, and calls to Step with chosen durations show the
 * order of phases, the order of hooks inside one and the effect of the time scale. The static Time
 * functions are read after a Step and reflect the runtime under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace {

using Engine::FramePhase;
using Engine::Runtime;

TEST(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    Runtime rt;
    std::vector<std::string> seen;
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::EndOfFrame, "end"},    {FramePhase::Late, "late"},
        {FramePhase::Tweens, "tweens"},     {FramePhase::Tasks, "tasks"},
        {FramePhase::Routines, "routines"}, {FramePhase::Frame, "frame"},
        {FramePhase::Physics, "physics"},   {FramePhase::BeforeFirstFrame, "first"},
        {FramePhase::Input, "input"},
    };
    // Registered backwards on purpose: the phase decides, not the registration order.
    for (auto [phase, name] : phases) rt.AddPhaseHook(phase, [&seen, name = name] { seen.push_back(name); });
    rt.Step(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "first", "physics", "frame", "routines", "tasks",
                                              "tweens", "late", "end"}));
}

// The last argument sorts hooks within a phase, lowest first. The numbers pushed are the expected
// positions, so orders 5, 0 and -1 must produce 0, 1, 2.
TEST(FrameLoopTest, HookOrderWithinAPhaseAndRemoval) {
    Runtime rt;
    std::vector<int> seen;
    rt.AddPhaseHook(
        FramePhase::Frame, [&] { seen.push_back(2); }, 5);
    rt.AddPhaseHook(
        FramePhase::Frame, [&] { seen.push_back(1); }, 0);
    int id = rt.AddPhaseHook(
        FramePhase::Frame, [&] { seen.push_back(0); }, -1);
    rt.Step(0.016f);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    rt.RemovePhaseHook(id);
    seen.clear();
    rt.Step(0.016f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(FrameLoopTest, HookAddedWhileHooksRunStartsNextTime) {
    Runtime rt;
    int frameHookRuns = 0, addedRuns = 0;
    bool added = false;
    rt.AddPhaseHook(FramePhase::Frame, [&] {
        ++frameHookRuns;
        // Without this flag the hook would add two more hooks on every frame and the final count
        // would be off.
        if (!added) {
            added = true;
            // Sorts before the running hook; must not make it run twice.
            rt.AddPhaseHook(FramePhase::Input, [&] { ++addedRuns; });
            rt.AddPhaseHook(
                FramePhase::Frame, [&] { ++addedRuns; }, -5);
        }
    });
    rt.Step(0.016f);
    EXPECT_EQ(frameHookRuns, 1);
    EXPECT_EQ(addedRuns, 0);
    rt.Step(0.016f);
    EXPECT_EQ(frameHookRuns, 2);
    // Both added hooks run once in the second frame: one in Input, which had already passed when
    // it was added, and one in Frame.
    EXPECT_EQ(addedRuns, 2);
}

TEST(FrameLoopTest, TimeScaleStopsScaledTimeOnly) {
    Runtime rt;
    rt.Step(0.1f);
    Engine::Time::SetTimeScale(0);
    rt.Step(0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 0.1f);
    // Scaled time stays at 0.1 because the second step ran at scale 0, while unscaled time adds
    // both steps to reach 0.2.
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), 0.1, 1e-6);
    EXPECT_NEAR(Engine::Time::UnscaledTimeSinceStart(), 0.2, 1e-6);
    EXPECT_EQ(Engine::Time::FrameCount(), 2);
    Engine::Time::SetTimeScale(2);
    rt.Step(0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.2f);
}

// The clock starts at 100, yet the runtime reports 0: real time is measured from the clock's value
// at construction. It then follows the clock with no call to Step.
TEST(FrameLoopTest, WallClockIsInjectable) {
    auto clock = std::make_shared<Engine::ManualClock>(100.0);
    Runtime rt(Engine::RuntimeOptions{.wallClock = clock});
    EXPECT_DOUBLE_EQ(rt.RealtimeSinceStartup(), 0.0);
    clock->Advance(1.5);
    EXPECT_DOUBLE_EQ(Engine::Time::RealtimeSinceStartup(), 1.5);
}

}  // namespace
