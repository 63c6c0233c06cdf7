/*
 * Checks the timer service: delayed calls, repeats, waiting routines, time scale changes and
 * per-step events. A test registers callbacks that count or record, then advances the world with
 * Frames and compares. Delays and repeats follow scaled time and stop at scale 0, whereas
 * LerpTimeScale runs on unscaled time so that it can leave or reach 0. Entries may be added or
 * removed from inside a callback while the timer is working through them.
 */
#include "core/TimerManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"

namespace {

using Quillmont::Core::TimerManager;

// A runtime whose container serves the timer, stepped in frames of a chosen length.
struct TimerManagerTest : ::testing::Test {
    Engine::Runtime rt;
    TimerManager* timer = nullptr;

    void SetUp() override {
        auto& container = rt.Module<Engine::ServiceContainer>();
        TimerManager::Bind(container);
        container.Build();
        timer = container.Resolve<TimerManager>();
        ASSERT_NE(timer, nullptr);
    }
    // At time scale 1 this passes count times seconds of game time, so 3 frames of 0.1 make 0.3 s.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) rt.Step(seconds);
    }
};

TEST_F(TimerManagerTest, TheServiceIsMadeOnFirstRequestOnceAndSurvivesASceneChange) {
    auto& container = rt.Module<Engine::ServiceContainer>();
    EXPECT_EQ(container.Resolve<TimerManager>(), timer);
    EXPECT_EQ(timer->GetGameObject().Name(), TimerManager::kObjectName);
    EXPECT_EQ(rt.FindObjectsOfType<TimerManager>().size(), 1u);

    // An empty scene is enough, as the point is that the timer's object outlives the change. The
    // frames below give the asynchronous load time to finish.
    Engine::SceneManager::Register("TimerTest.Other", [](Engine::Scene&) {});
    rt.Scenes().LoadSceneAsync("TimerTest.Other");
    Frames(3, 0.1f);
    EXPECT_EQ(container.Resolve<TimerManager>(), timer);
}

TEST_F(TimerManagerTest, ADelayOfZeroRunsInTheNextFrameEvenWhenAddedDuringAFrame) {
    int calls = 0;
    timer->AddDelayInvoke(0, [&] { ++calls; });
    Frames(1, 0.1f);
    EXPECT_EQ(calls, 1);

    // Added by a delayed call during the walk: not counted down in the frame it was added in.
    timer->AddDelayInvoke(0, [&] { timer->AddDelayInvoke(0, [&] { calls += 10; }); });
    // This frame runs the outer call, which adds the inner one. The count stays at 1 until the
    // following frame adds 10.
    Frames(1, 0.1f);
    EXPECT_EQ(calls, 1);
    Frames(1, 0.1f);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(timer->PendingDelayCount(), 0u);
}

TEST_F(TimerManagerTest, DelaysRunOnceWhenTheirTimeIsUpAndAClearedOneExpiresSilently) {
    std::vector<int> order;
    timer->AddDelayInvoke(0.3f, [&] { order.push_back(3); });
    timer->AddDelayInvoke(0.1f, [&] { order.push_back(1); });
    auto cleared = timer->AddDelayInvoke(0.2f, [&] { order.push_back(2); });
    // Clearing drops the callback but leaves the entry to run out its 0.2 s, so it still counts as
    // pending until then.
    cleared->ClearHandle();
    auto reset = timer->AddDelayInvoke(0.1f, [&] { order.push_back(5); });
    // Replaces the original 0.1 s, so this one is due in the fifth frame instead of the first.
    reset->Reset(0.5f);

    // After 0.2 s the 0.1 s call has run and the cleared one has passed without a trace. The third
    // frame runs the 0.3 s call, leaving just the reset entry.
    Frames(2, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frames(1, 0.1f);
    EXPECT_EQ(timer->PendingDelayCount(), 1u);  // the cleared entry is gone too
    Frames(2, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
    Frames(5, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
}

TEST_F(TimerManagerTest, ARepeatStartsInTheFrameItsInitialDelayEndsThenComesEveryInterval) {
    std::vector<long> frames;
    timer->AddLoopInvoke(1.0f, 0.5f, {[&] { frames.push_back(Engine::Time::FrameCount()); }});
    // Taken before stepping, so the first frame stepped is start + 1 and the tenth is start + 10.
    const long start = Engine::Time::FrameCount();
    Frames(30, 0.1f);
    // 1 s is reached in the 10th frame; then five frames of 0.1 s make up each interval.
    EXPECT_EQ(frames, (std::vector<long>{start + 10, start + 15, start + 20, start + 25, start + 30}));
}

TEST_F(TimerManagerTest, ARepeatRemovedFromItsOwnCallStopsAndTheOthersStillRunThatFrame) {
    int first = 0, second = 0;
    // Declared before the call because the callback needs the handle that the call returns.
    // Capturing it by reference also keeps the callback from owning its own handle.
    std::shared_ptr<Quillmont::Core::LoopHandleInstance> self;
    self = timer->AddLoopInvoke(0, 0, {[&] {
                                    ++first;
                                    // Removes the entry while the timer is calling it. The second
                                    // repeat must not be skipped by this, hence its count of 3 in
                                    // three frames.
                                    timer->RemoveLoopHandle(self);
                                }});
    timer->AddLoopInvoke(0, 0, {[&] { ++second; }});
    Frames(3, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(timer->LoopCount(), 1u);
    timer->RemoveLoopHandle(self);  // twice is harmless
    timer->RemoveLoopHandle(nullptr);
}

TEST_F(TimerManagerTest, AtTimeScaleZeroDelaysRepeatsAndWaitsHoldAndGoOnAfterwards) {
    int delayed = 0, repeated = 0, waited = 0;
    timer->AddDelayInvoke(0.25f, [&] { ++delayed; });
    timer->AddLoopInvoke(0.25f, 0.25f, {[&] { ++repeated; }});
    Engine::RoutineHandle routine;
    timer->StartWaitRoutine(
        0.25f, [&] { ++waited; }, routine);
    EXPECT_TRUE(routine.IsRunning());

    timer->ChangeTimeScale(0);
    // Two seconds pass in unscaled terms, far beyond the 0.25 s that all three are waiting for,
    // and none may run.
    Frames(20, 0.1f);
    EXPECT_EQ(delayed + repeated + waited, 0);

    timer->RecoveryTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // 0.3 s is past the first 0.25 s but short of the repeat's second call at 0.5 s, so each
    // counter ends at 1.
    Frames(3, 0.1f);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(waited, 1);
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(TimerManagerTest, RecoveryRestoresTheScaleBeforeTheChangeTempChangesSaveNothing) {
    // A change saves the scale it replaces: first 1, then 0.5. Recovery therefore returns to 0.5
    // and not to the initial 1.
    timer->ChangeTimeScale(0.5f);
    timer->ChangeTimeScale(0);
    timer->RecoveryTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);

    timer->TempChangeTimeScale(2);
    timer->RecoveryTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    // Goes to 1 regardless of the saved 0.5.
    timer->InitTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimerManagerTest, LerpingTheScaleToZeroFinishesOnUnscaledTime) {
    int done = 0;
    timer->LerpTimeScale(1, 0, 0.5f, [&] { ++done; });
    // After 0.4 of 0.5 s the scale has fallen from 1 to 0.2. On scaled time the fall would slow
    // itself down and never get to zero.
    Frames(4, 0.1f);
    EXPECT_NEAR(Engine::Time::TimeScale(), 0.2f, 1e-5f);
    EXPECT_EQ(done, 0);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(timer->curTimeScale, 0.2f, 1e-5f);  // the step before the last
    // The callback belongs to the end of the change and must not repeat in later frames.
    Frames(5, 0.1f);
    EXPECT_EQ(done, 1);

    // From a paused game, too, and a zero duration jumps at once.
    timer->LerpTimeScale(0, 1, 0.2f, [&] { ++done; });
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // No frame is stepped: with zero duration both the scale and the callback are settled inside
    // the call, bringing the count to 3.
    timer->LerpTimeScale(1, 0.5f, 0, [&] { ++done; });
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(done, 3);
}

TEST_F(TimerManagerTest, TheFrameAndPhysicsEventsRaiseOncePerStep) {
    int frames = 0, steps = 0;
    auto a = timer->UpdateEvent.Subscribe([&] { ++frames; });
    auto b = timer->FixedUpdateEvent.Subscribe([&] { ++steps; });
    // A physics step lasts 0.02 s, so five frames of 0.04 s raise the frame event 5 times and the
    // physics event 10 times.
    Frames(5, 0.04f);  // physics runs at 50 Hz: two steps a frame
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(steps, 10);
}

}  // namespace
