/*
 * Checks when each kind of wait lets a routine go on: timed, next frame, condition, end of frame,
 * a nested routine or another routine's handle. Routines write notes tagged with the frame number
 * into a trace, and the tests compare whole traces, so both the frame and the order within it
 * count. A wait is looked at in a walk over the routines once per frame, after OnFrame, with
 * end-of-frame waits in a later walk after OnLateFrame. A start runs the body up to its first
 * unfinished wait.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "engine/log/Log.h"

namespace {

using Engine::Routine;
using Engine::RoutineHandle;
using RoutineTestSupport::Note;
using RoutineTestSupport::Trace;
using RoutineTestSupport::World;
namespace Wait = Engine::Wait;

Routine WaitTimed(Trace* trace, bool scaled, float seconds) {
    // Not `co_await (c ? a : b)`: GCC 12 builds both arms there and destroys an object it never built.
    if (scaled) {
        co_await Wait::Seconds(seconds);
    } else {
        co_await Wait::RealSeconds(seconds);
    }
    Note(trace, "done");
}

// The frame a timed wait resumes in; 0 for never (within 40 frames). It starts before the first
// frame, or in OnFrame of startFrame.
int ResumeFrame(float dt, float timeScale, int startFrame, bool scaled, float seconds) {
    // Comes before the runtime so that a routine still waiting at the end is destroyed while its
    // trace exists.
    Trace trace;
    Engine::Runtime rt;
    auto& host = rt.CreateGameObject("timer").AddComponent<RoutineTestSupport::Host>();
    Engine::Time::SetTimeScale(timeScale);
    auto start = [&] { Engine::StartRoutine(host, WaitTimed(&trace, scaled, seconds)); };
    if (startFrame == 0) start();
    host.onFrame = [&] {
        if (Engine::Time::FrameCount() == startFrame) start();
    };
    for (int frame = 1; frame <= 40 && trace.empty(); ++frame) rt.Step(dt);
    if (trace.empty()) return 0;
    return std::stoi(trace.front().substr(trace.front().find('@') + 1));
}

TEST(RoutineWaitTest, TimedWaitsResumeInTheFirstFrameTheirTimeHasPassed) {
    struct Case {
        float dt, timeScale;
        int startFrame;
        float seconds;
        int scaledFrame, realFrame;
    };
    // With frames of 0.25 s, 0.6 s is passed at 0.75, in frame 3. A time scale of 0.5 makes each
    // frame 0.125 scaled, so 0.5 s takes four frames, against two in real time. Begun in OnFrame
    // of frame 1, the count starts with frame 2 and 0.5 s is reached in frame 3.
    const Case cases[] = {
        {0.25f, 1, 0, 0.5f, 2, 2},
        {0.25f, 1, 0, 0.6f, 3, 3},
        {0.25f, 1, 0, 0.25f, 1, 1},
        {0.25f, 1, 0, 0, 1, 1},  // zero or less: the next frame
        {0.25f, 1, 0, -1, 1, 1},
        {0.1f, 1, 0, 0.3f, 3, 3},  // float frame times add up to a hair off their exact sum
        {1 / 60.0f, 1, 0, 0.5f, 30, 30},
        {0.25f, 0.5f, 0, 0.5f, 4, 2},
        {0.25f, 0, 0, 0.5f, 0, 2},  // paused: scaled time never passes, unscaled frame time does
        {0.25f, 0, 0, 0, 1, 1},
        // Begun in a frame before its Routines phase: that frame's time does not count.
        {0.25f, 1, 1, 0.5f, 3, 3},
        {0.25f, 1, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " scale " + std::to_string(c.timeScale) + " start " +
                     std::to_string(c.startFrame) + " wait " + std::to_string(c.seconds));
        EXPECT_EQ(ResumeFrame(c.dt, c.timeScale, c.startFrame, true, c.seconds), c.scaledFrame);
        EXPECT_EQ(ResumeFrame(c.dt, c.timeScale, c.startFrame, false, c.seconds), c.realFrame);
    }
}

Routine Ticker(Trace* trace, std::string name, int frames) {
    Note(trace, name + " start");
    for (int i = 0; i < frames; ++i) {
        co_await Wait::NextFrame();
        Note(trace, name);
    }
}

Routine Spawner(Trace* trace, Engine::Handle<RoutineTestSupport::Host> host) {
    co_await Wait::NextFrame();
    Note(trace, "spawner");
    // Starts a routine while the walk is under way: the new body runs to its first wait before
    // this call returns, so its start note comes between the two of the spawner.
    Engine::StartRoutine(*host, Ticker(trace, "spawned", 1));
    Note(trace, "spawner after start");
}

TEST(RoutineWaitTest, RoutinesResumeInStartOrderAndNewOnesWaitForTheNextWalk) {
    World w;
    Engine::StartRoutine(w.host, Spawner(&w.trace, Engine::Handle<RoutineTestSupport::Host>(w.host)));
    Engine::StartRoutine(w.host, Ticker(&w.trace, "a", 3));
    // Starting runs the body up to its first wait before returning.
    EXPECT_EQ(w.trace, (Trace{"a start@0"}));
    // Started during OnFrame of frame 1: its first wait is checked from frame 2 on.
    w.host.onFrame = [&] {
        if (Engine::Time::FrameCount() == 1) Engine::StartRoutine(w.host, Ticker(&w.trace, "late", 1));
    };
    w.Frames(3);
    // late comes before spawned in frame 2 because it was started earlier in frame 1, in OnFrame,
    // ahead of the walk that ran the spawner.
    EXPECT_EQ(w.trace, (Trace{"a start@0", "late start@1", "spawner@1", "spawned start@1",
                              "spawner after start@1", "a@1", "a@2", "late@2", "spawned@2", "a@3"}));
}

Routine WaitCondition(Trace* trace, bool until, std::function<bool()> predicate) {
    Note(trace, "before");
    if (until) {
        co_await Wait::Until(std::move(predicate));
    } else {
        co_await Wait::While(std::move(predicate));
    }
    Note(trace, "after");
}

TEST(RoutineWaitTest, ConditionsAreCheckedAtTheAwaitThenInEachRoutinesPhase) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "Until" : "While");
        bool flag = false;
        int checks = 0;
        World w;
        // Makes flag end both kinds of wait: for Until it returns flag, for While the opposite of
        // flag. It captures by reference, so copies taken by the routine still count into checks.
        auto condition = [&] {
            ++checks;
            return flag == until;
        };
        // Already holds: continues at once, inside the start.
        flag = true;
        Engine::StartRoutine(w.host, WaitCondition(&w.trace, until, condition));
        EXPECT_EQ(w.trace, (Trace{"before@0", "after@0"}));
        EXPECT_EQ(checks, 1);

        w.trace.clear();
        checks = 0;
        flag = false;
        Engine::StartRoutine(w.host, WaitCondition(&w.trace, until, condition));
        // Set during OnFrame of frame 3; the Routines phase of that frame sees it.
        w.host.onFrame = [&] {
            if (Engine::Time::FrameCount() == 3) flag = true;
        };
        // Two frames more than needed, so a condition still called after the wait ended would
        // raise the count above 4.
        w.Frames(5);
        EXPECT_EQ(w.trace, (Trace{"before@0", "after@3"}));
        EXPECT_EQ(checks, 4);  // at the await, then frames 1 to 3
    }
}

Routine EndOfFrameLoop(Trace* trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await Wait::EndOfFrame();
        Note(trace, name);
    }
}

TEST(RoutineWaitTest, EndOfFrameResumesAfterOnLateFrameOfTheSameFrame) {
    World w;
    w.host.onLateFrame = [&] {
        Note(&w.trace, "late");
        // Started in OnLateFrame, before the end-of-frame walk: still this frame's.
        if (Engine::Time::FrameCount() == 2)
            Engine::StartRoutine(w.host, EndOfFrameLoop(&w.trace, "fromLate", 1));
    };
    w.host.onFrame = [&] {
        Note(&w.trace, "frame");
        if (Engine::Time::FrameCount() == 1)
            Engine::StartRoutine(w.host, EndOfFrameLoop(&w.trace, "fromFrame", 1));
    };
    // Awaiting again from the walk itself waits for the next frame's walk.
    Engine::StartRoutine(w.host, EndOfFrameLoop(&w.trace, "loop", 3));
    w.Frames(3);
    // Within a walk the order is that of starting: loop began before the first frame, so it
    // precedes fromFrame and fromLate.
    EXPECT_EQ(w.trace, (Trace{"frame@1", "late@1", "loop@1", "fromFrame@1", "frame@2", "late@2", "loop@2",
                              "fromLate@2", "frame@3", "late@3", "loop@3"}));
}

Routine Child(Trace* trace, std::string name, int frames) {
    Note(trace, name + " in");
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    Note(trace, name + " out");
}

Routine Thrower(int frames) {
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    throw std::runtime_error("child broke");
}

Routine Parent(Trace* trace) {
    co_await Child(trace, "waits", 2);
    Note(trace, "parent after waits");
    co_await Child(trace, "immediate", 0);
    Note(trace, "parent after immediate");
    try {
        co_await Thrower(1);
    } catch (const std::runtime_error& e) {
        Note(trace, std::string("caught ") + e.what());
    }
    // Awaited after the handler, since C++ allows no co_await inside a catch block.
    co_await Child(trace, "last", 1);
    Note(trace, "parent done");
}

TEST(RoutineWaitTest, NestedRoutinesRunInTheParentAndHandBackTheirEndAndExceptions) {
    World w;
    RoutineHandle parent = Engine::StartRoutine(w.host, Parent(&w.trace));
    EXPECT_EQ(w.trace, (Trace{"waits in@0"}));
    w.Frames(5);
    // Frame 2 shows that the end of a child costs no frame: the parent goes on, runs the immediate
    // child and starts the thrower all in one resume. That puts the throw in frame 3 and the last
    // child's end in frame 4.
    EXPECT_EQ(w.trace, (Trace{"waits in@0", "waits out@2", "parent after waits@2", "immediate in@2",
                              "immediate out@2", "parent after immediate@2", "caught child broke@3",
                              "last in@3", "last out@4", "parent done@4"}));
    EXPECT_FALSE(parent.IsRunning());
}

Routine Uncaught(Trace* trace) {
    co_await Thrower(1);
    Note(trace, "never");
}

Routine Nothing(int* count) {
    ++*count;
    co_return;
}

Routine ManyImmediateChildren(int* count) {
    // Ending children by nested resumes would add stack for each one; at this number that would
    // likely overflow it, so reaching the count at all is the check.
    for (int i = 0; i < 100000; ++i) co_await Nothing(count);
}

TEST(RoutineWaitTest, AnUncaughtChildExceptionEndsTheWholeRoutineOnce) {
    World w;
    Engine::LogCapture cap;
    RoutineHandle h = Engine::StartRoutine(w.host, Uncaught(&w.trace));
    w.Frames(3);
    EXPECT_TRUE(w.trace.empty());
    EXPECT_FALSE(h.IsRunning());
    // The exception passes through the child and the parent, but is logged once, for the whole
    // routine.
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "child broke"));
}

TEST(RoutineWaitTest, ChildrenThatFinishAtOnceDoNotGrowTheStack) {
    int count = 0;
    World w;
    Engine::StartRoutine(w.host, ManyImmediateChildren(&count));
    EXPECT_EQ(count, 100000);
}

Routine WaitFor(Trace* trace, RoutineHandle other) {
    co_await other;
    Note(trace, "waiter");
}

Routine WaitForSelf(RoutineHandle* self) {
    // *self is filled in only after StartRoutine returns, so the routine waits a frame before it
    // reads it.
    co_await Wait::NextFrame();
    co_await *self;
}

TEST(RoutineWaitTest, AwaitingAHandleWaitsForThatRoutineToEnd) {
    World w;
    RoutineHandle target = Engine::StartRoutine(w.host, WaitTimed(&w.trace, true, 0.5f));
    Engine::StartRoutine(w.host, WaitFor(&w.trace, target));
    // Stopped rather than finished counts as ended too.
    RoutineHandle stopped = Engine::StartRoutine(w.host, Child(&w.trace, "stopped", 10));
    Engine::StartRoutine(w.host, WaitFor(&w.trace, stopped));
    // Not running: continues at once, as does an empty handle.
    Engine::StartRoutine(w.host, WaitFor(&w.trace, RoutineHandle()));
    w.Frames(1);
    Engine::StopRoutine(stopped);
    w.Frames(2);
    // The waiter at 0 had the empty handle. The other two go on in frame 2: one after its target
    // finishes in that same walk, the other after the stop made between frames 1 and 2.
    EXPECT_EQ(w.trace, (Trace{"stopped in@0", "waiter@0", "done@2", "waiter@2", "waiter@2"}));

    Engine::LogCapture cap;
    RoutineHandle self;
    self = Engine::StartRoutine(w.host, WaitForSelf(&self));
    w.Frames(1);
    // Waiting for itself could never end, so the routine is ended with an error instead.
    EXPECT_FALSE(self.IsRunning());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "cannot wait for itself"));
}

}  // namespace
