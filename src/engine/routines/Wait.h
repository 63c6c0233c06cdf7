#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/routines/RoutineHandle.h"

// The waits a routine can co_await. All of them are frame-stepped and run on the runtime's frame
// times, never on the wall clock:
//   Seconds(s)      scaled game time: the Time::DeltaTime() of each later frame adds up until it
//                   reaches s, checked in the Routines phase. Holds forever at time scale 0.
//   RealSeconds(s)  the same on unscaled frame time (Time::UnscaledDeltaTime()). "Real" means frame
//                   time that ignores the time scale, not the wall clock, so a paused game still
//                   counts it and tests stay deterministic.
//   NextFrame()     the Routines phase of the next frame.
//   EndOfFrame()    later in this frame: the Late phase, after every OnLateFrame. Awaited after that
//                   point of the frame, it is the next frame's.
//   Until(pred)     continues at once if pred holds, else checks it in the Routines phase of each
//                   later frame. While(pred) is Until(not pred).
// A frame wait awaited in frame F is first checked in frame F+1, so Seconds(0) (or less) is the next
// frame. Accumulated time within a millionth of the target counts as reached: float frame times such
// as 0.1f or 1/60.f add up to a hair under their exact sum.
//
// Inside a routine, `co_await OtherRoutine(...)` runs the child at once (until its first wait) and
// continues when it finishes; its exception comes through the co_await. `co_await handle;` waits
// for an already started routine to finish or be stopped (checked in the Routines phase; at once if
// it is not running).
//
// Choose between waits with if/else, never `co_await (c ? Wait::A() : Wait::B())`: GCC 12 evaluates
// both arms of a conditional co_await operand and destroys an object it never built.

namespace Engine {

namespace Detail {

class RoutinePromise;

enum class WaitKind : std::uint8_t {
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    Until,
    While,
    Routine
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> predicate;
    RoutineHandle target;
};

// The awaiter behind every wait. Only routines can await it: the scheduler owns a waiting frame.
class [[nodiscard]] RoutineWait {
public:
    explicit RoutineWait(WaitRequest request) : m_request(std::move(request)) {}

    // Decided in await_suspend, which knows the routine: a stopped routine never continues past a
    // co_await, even one that would be ready at once.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> routine);
    void await_resume() const {
        if (m_error) std::rethrow_exception(m_error);
    }

private:
    WaitRequest m_request;
    std::exception_ptr m_error;  // a predicate that threw at the await point, or a bad wait
};

}  // namespace Detail

namespace Wait {

Detail::RoutineWait Seconds(float seconds);
Detail::RoutineWait RealSeconds(float seconds);
Detail::RoutineWait NextFrame();
Detail::RoutineWait EndOfFrame();
Detail::RoutineWait Until(std::function<bool()> predicate);
Detail::RoutineWait While(std::function<bool()> predicate);

}  // namespace Wait

// `co_await handle;` inside a routine: continues once that routine is no longer running. Awaiting
// the routine's own handle ends it with std::logic_error.
Detail::RoutineWait operator co_await(const RoutineHandle& routine);

}  // namespace Engine
