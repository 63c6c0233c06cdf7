#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/scene/AsyncOperation.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {

class Clock;

// One wait of a task: a delay on the wall clock, the next frame, a condition, or an asynchronous
// operation. Made by the functions in Tasks.h and consumed by co_await; the scheduler resumes the
// task in the Tasks phase of the frame the wait ends in. A cancelled token ends the wait too (at once
// if it is cancelled when awaited, else in the next Tasks phase) and the task sees OperationCanceled.
class [[nodiscard]] TaskWait {
public:
    enum class Kind { Delay, NextFrame, Until, Operation };

    static TaskWait Delay(int milliseconds, CancellationToken token);
    static TaskWait NextFrame(CancellationToken token);
    static TaskWait Until(std::function<bool()> condition, CancellationToken token);
    static TaskWait Operation(AsyncOperationPtr operation, CancellationToken token);

    TaskWait(TaskWait&&) = default;
    TaskWait& operator=(TaskWait&&) = default;
    TaskWait(const TaskWait&) = delete;
    TaskWait& operator=(const TaskWait&) = delete;

    Kind GetKind() const { return m_kind; }

    bool await_ready();
    template <Detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> task) {
        Suspend(task);
    }
    void await_resume();

private:
    friend class TaskScheduler;

    TaskWait(Kind kind, CancellationToken token);
    void Suspend(std::coroutine_handle<> task);
    // The scheduler asks each frame; a condition's exception ends the wait and reaches the task.
    bool Poll(std::int64_t nowMicros, long frame);
    // Waits that end in the same frame resume in this order: delays by due time, others by the time
    // they began.
    std::int64_t OrderKey() const { return m_dueMicros; }

    Kind m_kind;
    CancellationToken m_token;
    std::int64_t m_dueMicros = 0;  // a delay's due time, else when the wait was made
    long m_frame = 0;              // NextFrame: the frame to resume in
    std::function<bool()> m_condition;
    AsyncOperationPtr m_operation;
    std::exception_ptr m_error;
};

namespace Detail {
// Wall time in whole microseconds, so that a delay built from a clock advanced in millisecond steps
// is due exactly at its time despite floating-point sums.
std::int64_t WallMicros(const Clock& clock);
}  // namespace Detail

}  // namespace Engine
