/*
 * Builds the waits and decides when each one ends. A factory stamps the wait with the wall time
 * and frame of its making. co_await then calls await_ready, and if that returns false, Suspend
 * registers the coroutine and this object with the scheduler, which polls until Poll returns true.
 * await_resume runs last on either path and throws for a cancelled token or a stored exception.
 */
#include "engine/tasks/TaskWait.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/tasks/OperationCanceled.h"
#include "engine/tasks/TaskScheduler.h"

namespace Engine {

namespace {
Runtime& LiveRuntime() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) throw std::logic_error("task waits need a live Engine::Runtime");
    return *runtime;
}
}  // namespace

std::int64_t Detail::WallMicros(const Clock& clock) {
    // Rounds instead of truncating, so a sum that lands just under 16000 microseconds still counts
    // as 16000.
    return static_cast<std::int64_t>(std::llround(clock.NowSeconds() * 1e6));
}

TaskWait::TaskWait(Kind kind, CancellationToken token) : m_kind(kind), m_token(std::move(token)) {
    Runtime& runtime = LiveRuntime();
    m_dueMicros = Detail::WallMicros(runtime.WallClock());
    // Counted from the making of the wait: one made in frame 7 ends at frame 8, however late it is
    // awaited.
    m_frame = runtime.GetTime().frameCount + 1;
}

TaskWait TaskWait::Delay(int milliseconds, CancellationToken token) {
    TaskWait wait(Kind::Delay, std::move(token));
    // Widened before multiplying, since an int would overflow from 2147484 ms, about 36 minutes.
    if (milliseconds > 0) wait.m_dueMicros += static_cast<std::int64_t>(milliseconds) * 1000;
    return wait;
}

TaskWait TaskWait::NextFrame(CancellationToken token) {
    return TaskWait(Kind::NextFrame, std::move(token));
}

TaskWait TaskWait::Until(std::function<bool()> condition, CancellationToken token) {
    TaskWait wait(Kind::Until, std::move(token));
    wait.m_condition = std::move(condition);
    return wait;
}

TaskWait TaskWait::Operation(AsyncOperationPtr operation, CancellationToken token) {
    TaskWait wait(Kind::Operation, std::move(token));
    wait.m_operation = std::move(operation);
    return wait;
}

bool TaskWait::await_ready() {
    if (m_token.IsCancellationRequested()) return true;
    switch (m_kind) {
        case Kind::Delay:
            return Detail::WallMicros(LiveRuntime().WallClock()) >= m_dueMicros;
        case Kind::NextFrame:
            return false;
        case Kind::Until:
            // An empty condition counts as met and never suspends, which is why Poll can call it
            // unchecked.
            return !m_condition || m_condition();
        case Kind::Operation:
            return !m_operation || m_operation->IsDone();
    }
    return true;
}

void TaskWait::Suspend(std::coroutine_handle<> task) {
    LiveRuntime().Module<TaskScheduler>().Add(task, *this);
}

bool TaskWait::Poll(std::int64_t nowMicros, long frame) {
    if (m_token.IsCancellationRequested()) return true;
    switch (m_kind) {
        case Kind::Delay:
            return nowMicros >= m_dueMicros;
        case Kind::NextFrame:
            return frame >= m_frame;
        case Kind::Until:
            try {
                return m_condition();
            } catch (...) {
                // Kept for await_resume, so it surfaces in the task and not in the scheduler's
                // loop.
                m_error = std::current_exception();
                return true;
            }
        case Kind::Operation:
            return m_operation->IsDone();
    }
    return true;
}

void TaskWait::await_resume() {
    // Cancellation is tested first, so it wins over a stored exception and over a wait that has
    // ended.
    if (m_token.IsCancellationRequested()) throw OperationCanceled();
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

}  // namespace Engine
