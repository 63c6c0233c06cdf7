/*
 * Drives coroutine tasks through a real Runtime and checks when each wait lets them go on. A task
 * body runs at once up to its first unfinished wait; after that it resumes in the Tasks phase of a
 * stepped frame. Time comes from a ManualClock, so the tests choose exactly when a delay falls
 * due. Tasks report through pointers to locals of the test, which therefore have to outlive the
 * pending tasks. The shutdown test covers the teardown, where waiting coroutines are destroyed and
 * not resumed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Tasks.h"
#include "engine/time/Time.h"
#include "support/LifeProbe.h"

namespace {

using Engine::AsyncOperation;
using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::FramePhase;
using Engine::GameObject;
using Engine::Handle;
using Engine::LoadSceneMode;
using Engine::ManualClock;
using Engine::OperationCanceled;
using Engine::Runtime;
using Engine::RuntimeOptions;
using Engine::Task;
using Engine::TaskScheduler;
namespace Tasks = Engine::Tasks;

using Probe = TestSupport::LifeProbe;

// An odd start time, so a wait that forgets its start would show.
constexpr double kStartSeconds = 1234.5678;

// A runtime on a manual clock. Declared after the state its tasks point at, so that on a failed
// check the pending tasks are destroyed before that state is.
struct World {
    // Moves the clock before stepping, so a delay ending at exactly the new time resumes in this
    // frame. The step length is 1/60 s whatever advanceMs is, which keeps clock time and frame
    // count independent.
    void Frame(double advanceMs = 0) {
        clock->AdvanceMilliseconds(advanceMs);
        rt.Step(1 / 60.0f);
    }
    std::size_t Pending() { return rt.Module<TaskScheduler>().PendingCount(); }

    // Must stay above rt: members are initialised in declaration order, and rt's initialiser reads
    // clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kStartSeconds);
    Runtime rt{RuntimeOptions{.wallClock = clock}};
};

// Takes name by value because the coroutine can outlive the caller's expression, so a reference
// could dangle across the wait.
Task<void> MarkAfterDelay(int ms, std::string name, std::vector<std::string>* log) {
    co_await Tasks::Delay(ms);
    log->push_back(name);
}

TEST(TaskSchedulerTest, DelayIsDueExactlyAtItsTimeAndNotBefore) {
    for (int ms : {1, 16, 100, 2500}) {
        SCOPED_TRACE(ms);
        std::vector<std::string> log;
        World w;
        Task<void> task = MarkAfterDelay(ms, "done", &log);
        w.Frame(0);
        // For 100 ms the clock offsets run 0, 99, 99, 100, and only the last may resume the task.
        w.Frame(ms - 1);
        EXPECT_TRUE(log.empty());
        // Frames alone never move a delay on.
        w.Frame(0);
        EXPECT_TRUE(log.empty());
        w.Frame(1);
        EXPECT_EQ(log, (std::vector<std::string>{"done"}));
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(w.Pending(), 0u);
    }
}

TEST(TaskSchedulerTest, DelaysResumeInDueOrder) {
    std::vector<std::string> log;
    World w;
    // Due times are 300, 100, 200 and 100 ms, plus 110 for the one started at 50. The step to 150
    // releases 100, 100 and 110, with the equal pair in start order. The step to 1150 releases 200
    // before 300, though both are overdue.
    MarkAfterDelay(300, "300", &log).Forget();
    MarkAfterDelay(100, "100-first", &log).Forget();
    MarkAfterDelay(200, "200", &log).Forget();
    MarkAfterDelay(100, "100-second", &log).Forget();
    w.Frame(50);
    // Started later but due earlier than the 200 and 300 ones.
    MarkAfterDelay(60, "60-at-50", &log).Forget();
    w.Frame(100);  // 150 ms in: the 60 ms one started at 50 is due too, the 200 one is not
    EXPECT_EQ(log, (std::vector<std::string>{"100-first", "100-second", "60-at-50"}));
    w.Frame(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"100-first", "100-second", "60-at-50", "200", "300"}));
}

Task<void> DelayThenFrame(std::vector<std::string>* log) {
    co_await Tasks::Delay(50);
    log->push_back("delay");
    co_await Tasks::NextFrame();
    log->push_back("frame");
}

TEST(TaskSchedulerTest, TimeScaleZeroDoesNotHoldTasks) {
    std::vector<std::string> log;
    World w;
    // Makes DeltaTime read 0 while the clock still advances, so a wait that counted scaled time
    // would never end.
    Engine::Time::SetTimeScale(0);
    Task<void> task = DelayThenFrame(&log);
    w.Frame(50);
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"delay"}));
    w.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"delay", "frame"}));
}

Task<void> YieldTwice(std::vector<std::string>* log) {
    co_await Tasks::NextFrame();
    log->push_back("task " + std::to_string(Engine::Time::FrameCount()));
    co_await Tasks::Yield();
    log->push_back("task " + std::to_string(Engine::Time::FrameCount()));
}

TEST(TaskSchedulerTest, NextFrameResumesInTheTasksPhaseOfTheFollowingFrame) {
    std::vector<std::string> log;
    World w;
    Task<void> early = YieldTwice(&log);  // before the first frame
    Task<void> fromFrame;
    w.rt.AddPhaseHook(FramePhase::Frame, [&] {
        log.push_back("frame " + std::to_string(Engine::Time::FrameCount()));
        // Started in frame 1's Frame phase: frame 1's Tasks phase is not the next frame.
        if (Engine::Time::FrameCount() == 1) fromFrame = YieldTwice(&log);
    });
    w.rt.AddPhaseHook(FramePhase::Tweens, [&] { log.push_back("tweens"); });
    w.Frame();
    w.Frame();
    w.Frame();
    // The early task resumes in frames 1 and 2, the one started from the hook in frames 2 and 3,
    // so frame 2 has two task entries. Their position shows that the Tasks phase runs between
    // Frame and Tweens.
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "task 1", "tweens",            //
                                             "frame 2", "task 2", "task 2", "tweens",  //
                                             "frame 3", "task 3", "tweens"}));
    EXPECT_TRUE(early.IsCompleted());
    EXPECT_TRUE(fromFrame.IsCompleted());
}

// Returns how many frames passed before the condition held. The count starts before the wait, so a
// condition that is true at once gives 0.
Task<int> CountUntil(std::function<bool()> condition) {
    const long start = Engine::Time::FrameCount();
    co_await Tasks::WaitUntil(std::move(condition));
    co_return static_cast<int>(Engine::Time::FrameCount() - start);
}

Task<void> SetAfterAFrame(bool* flag) {
    co_await Tasks::NextFrame();
    *flag = true;
}

TEST(TaskSchedulerTest, WaitUntilChecksOncePerTasksPhase) {
    int checks = 0;
    bool ready = false;
    bool fail = false;
    bool spawnedRan = false;
    bool spawned = false;
    bool armed = false;  // so that it spawns while polled, not when first checked
    World w;
    Task<int> task = CountUntil([&] {
        ++checks;
        return ready;
    });
    // The first check happens during the call itself, with no frame stepped. Two frames then add
    // one check each, and the third finds ready set, hence the result 3.
    EXPECT_EQ(checks, 1);
    w.Frame();
    w.Frame();
    EXPECT_EQ(checks, 3);
    ready = true;
    w.Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 3);

    Task<int> already = CountUntil([] { return true; });
    ASSERT_TRUE(already.IsCompleted());
    EXPECT_EQ(already.Result(), 0);

    Task<int> throwing = CountUntil([&]() -> bool {
        if (fail) throw std::runtime_error("condition failed");
        return false;
    });
    // Set only after the first check has passed, so the throw happens while the scheduler polls.
    // The exception must not escape from Frame; it is kept in the task and rethrown by Result.
    fail = true;
    w.Frame();
    ASSERT_TRUE(throwing.IsFaulted());
    EXPECT_THROW(throwing.Result(), std::runtime_error);

    // A condition that starts a waiting task while the scheduler polls does not lose that task.
    Task<int> spawning = CountUntil([&] {
        if (armed && !spawned) {
            spawned = true;
            SetAfterAFrame(&spawnedRan).Forget();
        }
        return spawnedRan;
    });
    armed = true;
    w.Frame();
    EXPECT_TRUE(spawned);
    w.Frame();
    EXPECT_TRUE(spawnedRan);
    // Within the previous frame the condition may have been polled before the spawned task set its
    // flag, so completion is only required one frame later.
    w.Frame();
    EXPECT_TRUE(spawning.IsCompleted());
}

enum class WaitKind { Delay, NextFrame, Until, Operation };

Engine::TaskWait MakeWait(WaitKind kind, CancellationToken token) {
    switch (kind) {
        case WaitKind::Delay:
            // Far longer than the test advances the clock; likewise the condition below stays
            // false and the operation is not completed by anyone. NextFrame differs: it falls due
            // in the same frame that delivers the cancellation, and cancellation has to win.
            return Tasks::Delay(60'000, token);
        case WaitKind::NextFrame:
            return Tasks::NextFrame(token);
        case WaitKind::Until:
            return Tasks::WaitUntil([] { return false; }, token);
        case WaitKind::Operation:
            return Tasks::Await(std::make_shared<AsyncOperation>(), token);
    }
    throw std::logic_error("unknown wait kind");
}

// Creating the wait and awaiting it both sit inside the try, so an already cancelled token may
// throw from either. The outcome is written only once the wait is over, so an untouched string
// means the task is still suspended.
Task<void> WaitOrCancel(WaitKind kind, CancellationToken token, std::string* outcome) {
    try {
        co_await MakeWait(kind, token);
        *outcome = "resumed";
    } catch (const OperationCanceled&) {
        *outcome = "canceled";
    }
}

TEST(TaskSchedulerTest, CancellationEndsEveryKindOfWaitWithOperationCanceled) {
    const std::pair<WaitKind, const char*> kinds[] = {{WaitKind::Delay, "delay"},
                                                      {WaitKind::NextFrame, "next frame"},
                                                      {WaitKind::Until, "until"},
                                                      {WaitKind::Operation, "operation"}};
    for (auto [kind, name] : kinds) {
        SCOPED_TRACE(name);
        {
            CancellationTokenSource source;
            source.Cancel();
            std::string outcome;
            World w;
            Task<void> task = WaitOrCancel(kind, source.Token(), &outcome);
            EXPECT_EQ(outcome, "canceled") << "already cancelled: throws at once";
        }
        {
            CancellationTokenSource source;
            std::string outcome;
            World w;
            Task<void> task = WaitOrCancel(kind, source.Token(), &outcome);
            EXPECT_EQ(outcome, "");
            source.Cancel();
            EXPECT_EQ(outcome, "") << "cancelling does not resume the task outside the Tasks phase";
            w.Frame();
            EXPECT_EQ(outcome, "canceled");
            EXPECT_EQ(w.Pending(), 0u);
        }
    }
}

// Returns the frame in which the await finished, to be compared with the one the loaded listener
// recorded. The lookup after the wait checks that the scene's root object exists by then.
Task<long> LoadAdditive(std::string name, bool* rootFound) {
    co_await Tasks::Await(Runtime::Current().Scenes().LoadSceneAsync(name, LoadSceneMode::Additive));
    *rootFound = Runtime::Current().Find(name + "-root") != nullptr;
    co_return Engine::Time::FrameCount();
}

// Awaits the operation pointer itself instead of going through Tasks::Await. A failed load comes
// back as true, not as an exception.
Task<bool> AwaitDirectly(Engine::AsyncOperationPtr op) {
    co_await op;
    co_return op->Failed();
}

TEST(TaskSchedulerTest, AwaitingASceneLoadResumesInTheFrameItCompletes) {
    Engine::SceneManager::Register(
        "TaskLevel", [](Engine::Scene&) { Runtime::Current().CreateGameObject("TaskLevel-root"); });
    long loadedInFrame = 0;
    bool rootFound = false;
    Engine::LogCapture cap;
    World w;
    w.rt.Scenes().AddLoadedListener(
        [&](Engine::Scene&, LoadSceneMode) { loadedInFrame = Engine::Time::FrameCount(); });
    Task<long> load = LoadAdditive("TaskLevel", &rootFound);
    // The bound of five frames turns a load that does not finish into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 5 && !load.IsCompleted(); ++i) w.Frame();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(rootFound);
    EXPECT_GT(loadedInFrame, 0);
    EXPECT_EQ(load.Result(), loadedInFrame);

    // Done already: continues at once. An unknown scene fails, and the task still resumes.
    auto done = std::make_shared<AsyncOperation>();
    done->Complete();
    Task<bool> immediate = AwaitDirectly(done);
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_FALSE(immediate.Result());
    Task<bool> unknown =
        AwaitDirectly(w.rt.Scenes().LoadSceneAsync("NoSuchTaskLevel", LoadSceneMode::Additive));
    for (int i = 0; i < 5 && !unknown.IsCompleted(); ++i) w.Frame();
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_TRUE(unknown.Result());
}

// Takes a Handle because the object may be destroyed during the wait; the handle is tested only
// after resuming.
Task<void> NameAfterDelay(Handle<GameObject> target, std::string* seen) {
    co_await Tasks::Delay(100);
    *seen = target ? target->Name() : "none";
}

TEST(TaskSchedulerTest, HandleToAnObjectDestroyedDuringTheWaitReadsAsNone) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        std::string seen;
        World w;
        GameObject& bubble = w.rt.CreateGameObject("Bubble");
        Task<void> task = NameAfterDelay(Handle<GameObject>(bubble), &seen);
        if (destroy) w.rt.Destroy(bubble);
        w.Frame();
        w.Frame(100);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_EQ(seen, destroy ? "none" : "Bubble");
    }
}

// The probe lives in the coroutine frame, so alive counts frames not yet destroyed, while resumed
// rises only if the body continues past the wait.
Task<void> ProbedWait(int* alive, int* resumed, Engine::TaskWait wait) {
    Probe probe(alive);
    co_await std::move(wait);
    ++*resumed;
}

Task<void> ProbedOuter(int* alive, int* resumed) {
    Probe probe(alive);
    co_await ProbedWait(alive, resumed, Tasks::Delay(500));
    ++*resumed;
}

TEST(TaskSchedulerShutdownTest, DestroyingTheRuntimeFreesWaitingTasksWithoutResumingThem) {
    int alive = 0;
    int resumed = 0;
    Task<void> heldPastTheRuntime;
    Engine::LogCapture cap;
    {
        auto clock = std::make_shared<ManualClock>(kStartSeconds);
        Runtime rt(RuntimeOptions{.wallClock = clock});
        ProbedWait(&alive, &resumed, Tasks::Delay(500)).Forget();
        ProbedWait(&alive, &resumed, Tasks::WaitUntil([] { return false; })).Forget();
        ProbedWait(&alive, &resumed, Tasks::Await(std::make_shared<AsyncOperation>())).Forget();
        heldPastTheRuntime = ProbedOuter(&alive, &resumed);
        rt.Step(0.016f);
        { Task<void> dropped = ProbedWait(&alive, &resumed, Tasks::NextFrame()); }
        // Three forgotten tasks, the outer and inner pair and the dropped one make 6, so dropping
        // an unfinished Task does not destroy its coroutine. Only 5 waits are pending because the
        // outer coroutine awaits its inner task, not the scheduler.
        EXPECT_EQ(alive, 6);
        EXPECT_EQ(rt.Module<TaskScheduler>().PendingCount(), 5u);
        clock->Advance(100);  // everything is due, but no frame runs again
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(resumed, 0);
    // The Task object outlives its destroyed coroutine and can still be asked for its state.
    EXPECT_FALSE(heldPastTheRuntime.IsCompleted());
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);

    // A new runtime does not inherit them either.
    Runtime next;
    next.Step(0.016f);
    EXPECT_EQ(resumed, 0);
}

}  // namespace
