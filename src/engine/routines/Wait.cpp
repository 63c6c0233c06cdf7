/*
 * Builds the awaiters that routines co_await: a factory fills a WaitRequest with a kind plus the
 * seconds, predicate or target that kind uses, and wraps it in a RoutineWait. Nothing is timed or
 * tested here; once the routine awaits the result, await_suspend hands the request to the
 * scheduler found through the promise's root state.
 */
#include "engine/routines/Wait.h"

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

namespace Detail {

// Both members are passed by reference and live in the awaiter, so they last only until the
// routine resumes or is destroyed.
bool RoutineWait::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
    return routine.promise().RootState().scheduler->Await(routine, m_request, m_error);
}

}  // namespace Detail

namespace {
Detail::RoutineWait Make(Detail::WaitKind kind, float seconds = 0) {
    Detail::WaitRequest request;
    request.kind = kind;
    // The comparison is false for NaN and negatives alike, so -2 becomes 0 while 1.5 stays 1.5.
    request.seconds = seconds > 0 ? seconds : 0;  // NaN too
    return Detail::RoutineWait(std::move(request));
}

Detail::RoutineWait MakeCondition(Detail::WaitKind kind, std::function<bool()> predicate) {
    Detail::WaitRequest request;
    request.kind = kind;
    request.predicate = std::move(predicate);
    return Detail::RoutineWait(std::move(request));
}
}  // namespace

namespace Wait {

Detail::RoutineWait Seconds(float seconds) {
    return Make(Detail::WaitKind::Seconds, seconds);
}
Detail::RoutineWait RealSeconds(float seconds) {
    return Make(Detail::WaitKind::RealSeconds, seconds);
}
Detail::RoutineWait NextFrame() {
    return Make(Detail::WaitKind::NextFrame);
}
Detail::RoutineWait EndOfFrame() {
    return Make(Detail::WaitKind::EndOfFrame);
}
Detail::RoutineWait Until(std::function<bool()> predicate) {
    return MakeCondition(Detail::WaitKind::Until, std::move(predicate));
}
Detail::RoutineWait While(std::function<bool()> predicate) {
    return MakeCondition(Detail::WaitKind::While, std::move(predicate));
}

}  // namespace Wait

Detail::RoutineWait operator co_await(const RoutineHandle& routine) {
    Detail::WaitRequest request;
    request.kind = Detail::WaitKind::Routine;
    request.target = routine;
    return Detail::RoutineWait(std::move(request));
}

}  // namespace Engine
