/*
 * Runs coroutine tasks one frame at a time on a manual clock and checks when they start, resume,
 * finish and report failure. A typical test calls a helper coroutine, which runs at once up to its
 * first wait, then uses World::Frame to move time on and step the runtime that resumes it. Helpers
 * report through pointers to locals of the test, so those locals are declared before the World and
 * outlive tasks that are still pending. Failures are read back through the task, through an
 * awaiting task, or from the captured log once the handle is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "support/LifeProbe.h"

namespace {

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::LogLevel;
using Engine::OperationCanceled;
using Engine::Task;
namespace Tasks = Engine::Tasks;

using Probe = TestSupport::LifeProbe;

// A runtime on a manual clock. Declared after the state its tasks point at, so that on a failed
// check the pending tasks are destroyed before that state is.
struct World {
    // The clock moves before the step, so a delay that falls due by this advance resumes within
    // the same frame. Delays follow this clock and not the step's delta: in the WhenAll test two
    // frames of 10 ms leave a 30 ms delay pending, although two deltas of 1/60 s add up to 33 ms.
    void Frame(double advanceMs = 0) {
        clock->AdvanceMilliseconds(advanceMs);
        rt.Step(1 / 60.0f);
    }

    // Must stay above rt: members are initialised in declaration order, and rt's initialiser
    // copies this pointer.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>(500.0);
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
};

Task<void> RecordAroundAFrame(std::vector<std::string>* log) {
    log->push_back("start");
    co_await Tasks::NextFrame();
    log->push_back("resumed");
}

// Has no wait, so the task is already complete when the call returns.
Task<int> Immediate(int value) {
    co_return value;
}

TEST(TaskTest, RunsSynchronouslyUntilItsFirstWait) {
    std::vector<std::string> log;
    World w;
    Task<void> task = RecordAroundAFrame(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(task.IsCompleted());
    w.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "resumed"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());

    Task<int> done = Immediate(7);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.Result(), 7);
}

Task<int> ValueAfter(int value, int ms) {
    if (ms > 0) co_await Tasks::Delay(ms);
    co_return value;
}

// The co_await makes this a coroutine even when ms is 0 and the branch is skipped, so the
// exception is kept in the task and does not leave the call itself.
Task<int> ThrowAfter(int ms) {
    if (ms > 0) co_await Tasks::Delay(ms);
    throw std::runtime_error("inner failed");
}

// Awaiting a temporary task yields a value to keep, while awaiting the named task yields a
// reference into it, so kept must live as long as b is used. The three inner tasks run one after
// another: with innerMs = 10 they need three frames of 10 ms, and the sum is 2 + 3 = 5.
Task<int> SumAndCatch(int innerMs, std::string* caught) {
    int a = co_await ValueAfter(2, innerMs);
    Task<int> kept = ValueAfter(3, innerMs);
    int& b = co_await kept;
    try {
        co_await ThrowAfter(innerMs);
    } catch (const std::runtime_error& e) {
        *caught = e.what();
    }
    co_return a + b;
}

// Both paths: the inner task already done when awaited, and the outer suspended on it.
TEST(TaskTest, AwaitingATaskGivesItsResultOrItsException) {
    for (int innerMs : {0, 10}) {
        SCOPED_TRACE(innerMs);
        std::string caught;
        World w;
        Task<int> outer = SumAndCatch(innerMs, &caught);
        for (int i = 0; i < 5 && !outer.IsCompleted(); ++i) w.Frame(10);
        ASSERT_TRUE(outer.IsCompleted());
        EXPECT_EQ(outer.Result(), 5);
        EXPECT_EQ(caught, "inner failed");
    }
}

Task<std::unique_ptr<int>> Boxed(int value) {
    co_await Tasks::NextFrame();
    co_return std::make_unique<int>(value);
}

// The second Boxed starts only after the first has delivered, so the two NextFrame waits need two
// frames in a row.
Task<int> Unbox() {
    std::unique_ptr<int> moved = co_await Boxed(4);
    Task<std::unique_ptr<int>> kept = Boxed(5);
    std::unique_ptr<int>& held = co_await kept;
    co_return *moved + *held;
}

TEST(TaskTest, MoveOnlyResults) {
    World w;
    Task<int> task = Unbox();
    w.Frame();
    w.Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 9);
}

// The predicate never holds, so only the token can end this wait.
Task<void> WaitForever(CancellationToken token) {
    co_await Tasks::WaitUntil([] { return false; }, token);
}

Task<void> AwaitInner(CancellationToken token, bool* continued) {
    co_await WaitForever(token);
    *continued = true;
}

TEST(TaskTest, CancellationTravelsUpThroughAwaitingTasks) {
    CancellationTokenSource source;
    bool continued = false;
    World w;
    Task<void> outer = AwaitInner(source.Token(), &continued);
    w.Frame();
    // The wait is already suspended here, so the cancellation has to reach a pending task and then
    // pass through the co_await in AwaitInner, skipping the line after it.
    source.Cancel();
    w.Frame();
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_FALSE(outer.IsFaulted());
    EXPECT_FALSE(continued);
    EXPECT_THROW(outer.Result(), OperationCanceled);
}

enum class Release { Forget, DropWhilePending, DropAfterCompletion };

struct UnobservedCase {
    const char* name;
    bool cancel;  // else a runtime_error
    bool atOnce;  // ends before its first wait
    Release release;
};

Task<void> FailWith(bool cancel, bool atOnce, CancellationToken token) {
    if (!atOnce) co_await Tasks::Delay(10);
    // Frames in the test add up to only 40 ms, so this wait ends by cancellation and the throw
    // below is not reached when cancel is set.
    if (cancel) co_await Tasks::Delay(1000, token);
    throw std::runtime_error("task exploded");
}

TEST(TaskTest, UnobservedExceptionIsLoggedOnceButCancellationIsNot) {
    const UnobservedCase cases[] = {
        {"error at once, forgotten", false, true, Release::Forget},
        {"error later, forgotten", false, false, Release::Forget},
        {"error later, dropped while pending", false, false, Release::DropWhilePending},
        {"error later, dropped after completion", false, false, Release::DropAfterCompletion},
        {"cancelled at once, forgotten", true, true, Release::Forget},
        {"cancelled later, forgotten", true, false, Release::Forget},
        {"cancelled later, dropped", true, false, Release::DropWhilePending},
    };
    for (const UnobservedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture cap;
        CancellationTokenSource source;
        World w;
        // Has to come before the call to FailWith, which meets the token while still running
        // synchronously.
        if (c.cancel && c.atOnce) source.Cancel();
        Task<void> kept;
        {
            Task<void> task = FailWith(c.cancel, c.atOnce, source.Token());
            if (c.release == Release::Forget) task.Forget();
            if (c.release == Release::DropAfterCompletion) kept = std::move(task);
        }
        // A task that ends later is still in its 10 ms delay, which has no token. The next frame
        // finishes that delay, and the second wait then finds the token cancelled.
        if (c.cancel) source.Cancel();
        EXPECT_NO_THROW(w.Frame(20));
        EXPECT_NO_THROW(w.Frame(20));
        if (c.release == Release::DropAfterCompletion) {
            // Asking IsFaulted does not count as observing the exception: the error is still
            // logged below, when the assignment of an empty task releases this one.
            EXPECT_TRUE(kept.IsFaulted());
            EXPECT_EQ(cap.Count(LogLevel::Error), 0) << "nobody has let go of it yet";
            kept = Task<void>();
        }
        EXPECT_EQ(cap.Count(LogLevel::Error), c.cancel ? 0 : 1);
        if (!c.cancel) {
            EXPECT_TRUE(cap.Contains(LogLevel::Error, "task exploded"));
        }
    }
}

// The probe is a local of the coroutine, so its count shows whether the coroutine frame still
// exists.
Task<void> ProbedDelay(int* alive, bool* finished, int ms) {
    Probe probe(alive);
    co_await Tasks::Delay(ms);
    *finished = true;
}

TEST(TaskTest, DroppedTaskRunsOnAndFreesItsFrameWhenItFinishes) {
    int alive = 0;
    bool finished = false;
    World w;
    { Task<void> dropped = ProbedDelay(&alive, &finished, 30); }
    EXPECT_EQ(alive, 1);
    w.Frame(30);
    EXPECT_TRUE(finished);
    EXPECT_EQ(alive, 0);
}

Task<void> FinishAfter(int ms, const char* failure, std::vector<int>* finished) {
    co_await Tasks::Delay(ms);
    finished->push_back(ms);
    if (failure) throw std::runtime_error(failure);
}

// "third" fails first, at 10 ms, and "second" at 20 ms, yet "second" is rethrown because it stands
// earlier in the list. The 30 ms task still runs to its end before the combined task completes.
TEST(TaskTest, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFailureInListOrder) {
    std::vector<int> finished;
    World w;
    std::vector<Task<void>> tasks;
    tasks.push_back(FinishAfter(30, nullptr, &finished));
    tasks.push_back(FinishAfter(20, "second", &finished));
    tasks.push_back(FinishAfter(10, "third", &finished));
    Task<void> all = Tasks::WhenAll(std::move(tasks));
    w.Frame(10);
    w.Frame(10);
    EXPECT_FALSE(all.IsCompleted());
    w.Frame(10);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(finished, (std::vector<int>{10, 20, 30}));
    try {
        all.Result();
        ADD_FAILURE() << "expected the failure to come through";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
}

}  // namespace
