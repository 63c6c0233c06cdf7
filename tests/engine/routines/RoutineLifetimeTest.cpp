/*
 * Checks when routines end and their frames are destroyed: stopped by handle or by owner, along
 * with their owner, on deactivation, after an escaping exception, and with the runtime. Test
 * routines hold a Probe, which counts the living in an int, and write notes to a trace, so both
 * who is left and who ran in which frame can be compared. Notes at frame 0 come from the part of a
 * body that runs inside StartRoutine; Frames steps the runtime from frame 1 on. Counters and
 * traces are reached through pointers, so they have to outlive the routines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "engine/log/Log.h"

namespace {

using Engine::Routine;
using Engine::RoutineHandle;
using RoutineTestSupport::Host;
using RoutineTestSupport::Note;
using RoutineTestSupport::Probe;
using RoutineTestSupport::Trace;
using RoutineTestSupport::World;
namespace Wait = Engine::Wait;

// Ticks every frame while holding a probe, so its death shows in the probe count.
Routine Guarded(Trace* trace, int* alive, std::string name) {
    Probe probe(alive);
    // The loop has no end, so the probe goes only when the frame is destroyed from outside. The
    // name is a by-value parameter, which the frame keeps after the caller's string is gone.
    for (;;) {
        co_await Wait::NextFrame();
        Note(trace, name);
    }
}

Routine GuardedChild(Trace* trace, int* alive) {
    Probe outer(alive);
    // Adds a second probe, so one started GuardedChild counts as two. The child never finishes, so
    // the note below would show a parent wrongly resumed.
    co_await Guarded(trace, alive, "child");
    Note(trace, "parent resumed");
}

TEST(RoutineStopTest, StoppingByHandleDestroysTheRoutineAndItsChildrenAtOnce) {
    World w;
    RoutineHandle flat = Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "flat"));
    RoutineHandle nested = Engine::StartRoutine(w.host, GuardedChild(&w.trace, &w.alive));
    RoutineHandle other = Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "other"));
    w.Frames(1);
    EXPECT_TRUE(flat.IsRunning());
    // One each for flat and other, two for nested. After the two stops only other's is left,
    // checked before any further frame to show that the frames go at once.
    EXPECT_EQ(w.alive, 4);

    Engine::StopRoutine(flat);
    Engine::StopRoutine(nested);
    EXPECT_FALSE(flat.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(w.alive, 1);
    // Stopping again, or an empty handle, is harmless.
    Engine::StopRoutine(flat);
    Engine::StopRoutine(RoutineHandle());
    w.trace.clear();
    w.Frames(1);
    EXPECT_EQ(w.trace, (Trace{"other@2"}));
    EXPECT_EQ(w.rt.Module<Engine::RoutineScheduler>().RunningCount(), 1u);
}

// Stops itself in several ways; nothing after the stop's next co_await may run.
enum class SelfStop { BeforeAWait, BeforeAReadyCondition, BeforeAChild, InsideAChild, InsideItsCondition };

Routine StopsItself(Trace* trace, int* alive, RoutineHandle* self, SelfStop how);

Routine ChildThatStopsItsParent(Trace* trace, RoutineHandle* self) {
    co_await Wait::NextFrame();
    // A stop from inside does not cut off the running code: with no further await the child
    // reaches its end, and the parent then goes no further.
    Engine::StopRoutine(*self);
    Note(trace, "child goes on to its end");
}

Routine StopsItself(Trace* trace, int* alive, RoutineHandle* self, SelfStop how) {
    Probe probe(alive);
    // The test assigns *self only when StartRoutine returns, so the body must suspend once before
    // it reads the handle.
    co_await Wait::NextFrame();
    Note(trace, "resumed");
    switch (how) {
        case SelfStop::BeforeAWait:
            Engine::StopRoutine(*self);
            Note(trace, "runs until its next wait");
            co_await Wait::NextFrame();
            break;
        case SelfStop::BeforeAReadyCondition:
            Engine::StopRoutine(*self);
            // A condition that already holds would let a live routine go straight on; after the
            // stop it must not.
            co_await Wait::Until([] { return true; });
            break;
        case SelfStop::BeforeAChild:
            Engine::StopRoutine(*self);
            co_await Guarded(trace, alive, "child");
            break;
        case SelfStop::InsideAChild:
            co_await ChildThatStopsItsParent(trace, self);
            break;
        case SelfStop::InsideItsCondition:
            // The condition is first called at the await itself, so the stop comes while the
            // routine is in the middle of its own wait.
            co_await Wait::Until([self] {
                Engine::StopRoutine(*self);
                return false;
            });
            break;
    }
    Note(trace, "never");
}

TEST(RoutineStopTest, ARoutineCanStopItselfAndRunsNothingPastItsNextAwait) {
    struct Case {
        SelfStop how;
        Trace expected;
    };
    const Case cases[] = {
        {SelfStop::BeforeAWait, {"resumed@1", "runs until its next wait@1"}},
        {SelfStop::BeforeAReadyCondition, {"resumed@1"}},
        {SelfStop::BeforeAChild, {"resumed@1"}},
        {SelfStop::InsideAChild, {"resumed@1", "child goes on to its end@2"}},
        {SelfStop::InsideItsCondition, {"resumed@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        // Declared before the world, as the routine reads this handle through a pointer while the
        // world lives.
        RoutineHandle self;
        World w;
        self = Engine::StartRoutine(w.host, StopsItself(&w.trace, &w.alive, &self, c.how));
        w.Frames(4);
        EXPECT_EQ(w.trace, c.expected);
        EXPECT_EQ(w.alive, 0);
        EXPECT_FALSE(self.IsRunning());
    }
}

Routine StopsOthers(Trace* trace, std::vector<RoutineHandle>* victims) {
    co_await Wait::NextFrame();
    Note(trace, "stopper");
    for (auto& v : *victims) Engine::StopRoutine(v);
}

TEST(RoutineStopTest, StoppingRoutinesOfTheSameWalkIsSafeEitherSide) {
    World w;
    std::vector<RoutineHandle> victims;
    victims.push_back(Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "before")));
    Engine::StartRoutine(w.host, StopsOthers(&w.trace, &victims));
    // Added after the stopper has started, but in time, since that reads the list only in frame 1.
    victims.push_back(Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "after")));
    w.Frames(2);
    // The one before the stopper had its turn in that walk; the one after is never resumed.
    EXPECT_EQ(w.trace, (Trace{"before@1", "stopper@1"}));
    EXPECT_EQ(w.alive, 0);
}

TEST(RoutineStopTest, StopAllStopsOnlyThatOwnersRoutines) {
    World w;
    auto& other = w.rt.CreateGameObject("other").AddComponent<Host>();
    Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "mine"));
    Engine::StartRoutine(w.host, GuardedChild(&w.trace, &w.alive));
    RoutineHandle kept = Engine::StartRoutine(other, Guarded(&w.trace, &w.alive, "theirs"));
    Engine::StopAllRoutines(w.host);
    // Of four probes, one for mine, two for the nested pair and one for theirs, only the last is
    // left.
    EXPECT_EQ(w.alive, 1);
    w.Frames(1);
    EXPECT_EQ(w.trace, (Trace{"theirs@1"}));
    EXPECT_TRUE(kept.IsRunning());
}

TEST(RoutineOwnerTest, RoutinesDieWithTheirOwnerAndNeverResumeAgain) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        World w;
        RoutineHandle h = Engine::StartRoutine(w.host, GuardedChild(&w.trace, &w.alive));
        auto& bystander = w.rt.CreateGameObject("bystander").AddComponent<Host>();
        Engine::StartRoutine(bystander, Guarded(&w.trace, &w.alive, "bystander"));
        w.Frames(1);
        if (wholeObject) {
            w.rt.Destroy(w.object);
        } else {
            w.rt.Destroy(w.host);
        }
        w.Frames(1);  // the owner lives until the end of this frame, its routine with it
        EXPECT_EQ(w.trace, (Trace{"child@1", "bystander@1", "child@2", "bystander@2"}));
        w.Frames(2);
        // Four frames have run by now, so the bystander shows the walk went on while the child's
        // notes stopped at 2.
        EXPECT_EQ(w.trace.back(), "bystander@4");
        EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "child@3"), 0);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(w.alive, 1);
    }
}

TEST(RoutineOwnerTest, LeavingTheActiveHierarchyStopsRoutinesForGood) {
    World w;
    auto& parent = w.rt.CreateGameObject("parent");
    auto& child = w.rt.CreateGameObject("child", &parent.GetTransform());
    auto& childHost = child.AddComponent<Host>();
    RoutineHandle own = Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "own"));
    RoutineHandle below = Engine::StartRoutine(childHost, Guarded(&w.trace, &w.alive, "below"));
    w.Frames(1);
    w.object.SetActive(false);
    // Only the parent is switched off here; the child's own flag stays on, so its routine stops
    // through the hierarchy.
    parent.SetActive(false);
    EXPECT_FALSE(own.IsRunning());
    EXPECT_FALSE(below.IsRunning());
    w.Frames(1);
    EXPECT_EQ(w.alive, 0);
    w.object.SetActive(true);
    parent.SetActive(true);
    w.Frames(2);
    // Two more active frames added nothing: switching back on does not restart a stopped routine.
    EXPECT_EQ(w.trace, (Trace{"own@1", "below@1"}));
    EXPECT_FALSE(own.IsRunning());
}

TEST(RoutineOwnerTest, DisablingTheOwnerDoesNotStopItsRoutines) {
    World w;
    RoutineHandle h = Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "tick"));
    w.host.SetEnabled(false);
    w.Frames(2);
    EXPECT_EQ(w.trace, (Trace{"tick@1", "tick@2"}));
    EXPECT_TRUE(h.IsRunning());
    // A disabled owner can start them too.
    EXPECT_TRUE(Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "late")).IsRunning());
}

Routine Marks(bool* ran) {
    *ran = true;
    co_return;
}

TEST(RoutineOwnerTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    World w;
    Engine::LogCapture cap;
    w.object.SetActive(false);
    bool ran = false;
    RoutineHandle h = Engine::StartRoutine(w.host, Marks(&ran));
    EXPECT_FALSE(ran);
    EXPECT_EQ(h, RoutineHandle());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "hero"));
    // The refused routine's frame was freed unstarted, and an empty routine is refused too.
    w.object.SetActive(true);
    EXPECT_FALSE(Engine::StartRoutine(w.host, Routine()).IsRunning());
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 2);
}

Routine Fails(Trace* trace, int* alive, int frames) {
    Probe probe(alive);
    // With 0 frames the loop does not suspend, so the throw happens inside StartRoutine, which
    // must log it rather than pass it on.
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    Note(trace, "throwing");
    throw std::runtime_error("boom " + std::to_string(frames));
}

Routine BadCondition(int* alive) {
    Probe probe(alive);
    int checks = 0;
    co_await Wait::Until([&checks] {
        // The first call, at the await, gives false; the second, in frame 1, throws from the
        // scheduler's check and not from the body.
        if (++checks > 1) throw std::runtime_error("condition broke");
        return false;
    });
}

TEST(RoutineErrorTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    World w;
    Engine::LogCapture cap;
    RoutineHandle atStart = Engine::StartRoutine(w.host, Fails(&w.trace, &w.alive, 0));
    EXPECT_FALSE(atStart.IsRunning());
    Engine::StartRoutine(w.host, Fails(&w.trace, &w.alive, 1));
    Engine::StartRoutine(w.host, BadCondition(&w.alive));
    Engine::StartRoutine(w.host, Guarded(&w.trace, &w.alive, "survivor"));
    w.Frames(2);
    EXPECT_EQ(w.trace, (Trace{"throwing@0", "throwing@1", "survivor@1", "survivor@2"}));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "boom 0"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "boom 1"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "condition broke"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "'hero'"));
    // One each from boom 0, boom 1 and the condition; the survivor's probe is the one left.
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 3);
    EXPECT_EQ(w.alive, 1);
}

TEST(RoutineShutdownTest, TheRuntimeGoingAwayDestroysWaitingRoutines) {
    // Outside the inner block, so the count can still be read after the runtime and its routines
    // are gone.
    int alive = 0;
    Trace trace;
    RoutineHandle h;
    {
        Engine::Runtime rt;
        auto& host = rt.CreateGameObject("x").AddComponent<Host>();
        h = Engine::StartRoutine(host, GuardedChild(&trace, &alive));
        Engine::StartRoutine(host, Guarded(&trace, &alive, "other"));
        rt.Step(0.1f);
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    // The handle has outlived its runtime, and stopping it must still be harmless.
    Engine::StopRoutine(h);
}

}  // namespace
