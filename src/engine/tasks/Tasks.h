#pragma once

#include <functional>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskWait.h"

// The waits a task can co_await. All of them resume on the main thread in the Tasks phase and run
// on the runtime's wall clock, so the time scale (pausing the game) does not hold them. Each takes an
// optional token; when it is cancelled the co_await throws OperationCanceled.
namespace Engine::Tasks {

// Resumes once the wall clock reaches the moment of this call plus the given milliseconds. Zero or
// less continues at once.
TaskWait Delay(int milliseconds, CancellationToken token = {});

// Resume in the Tasks phase of the next frame (both names are the same wait).
TaskWait NextFrame(CancellationToken token = {});
TaskWait Yield(CancellationToken token = {});

// Continues at once if the condition holds, else checks it in every Tasks phase. An exception from
// the condition ends the wait and is rethrown in the task.
// A condition that captures goes into a local wait first (TaskWait w = WaitUntil(...); co_await
// std::move(w);): GCC 12 destroys a capturing lambda made inside the co_await expression a second
// time when the task is destroyed while it waits (with its runtime).
TaskWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

// Resumes when the operation completes (in the Tasks phase of the frame it completed in, when it is a
// scene load); continues at once if it is done already or null. Cancelling stops the wait, not the
// operation.
TaskWait Await(AsyncOperationPtr operation, CancellationToken token = {});

// Completes when every task has completed. Then rethrows the first exception in list order, if any.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Engine::Tasks

namespace Engine {

// `co_await operation;` is `co_await Tasks::Await(operation);`.
inline TaskWait operator co_await(AsyncOperationPtr operation) {
    return Tasks::Await(std::move(operation));
}

}  // namespace Engine
