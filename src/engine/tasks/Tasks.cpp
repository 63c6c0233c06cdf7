/*
 * Forwards each public wait to its TaskWait factory, and joins lists of tasks in a coroutine.
 */
#include "engine/tasks/Tasks.h"

#include <exception>
#include <utility>

namespace Engine::Tasks {

TaskWait Delay(int milliseconds, CancellationToken token) {
    return TaskWait::Delay(milliseconds, std::move(token));
}

TaskWait NextFrame(CancellationToken token) {
    return TaskWait::NextFrame(std::move(token));
}

TaskWait Yield(CancellationToken token) {
    return TaskWait::NextFrame(std::move(token));
}

TaskWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return TaskWait::Until(std::move(condition), std::move(token));
}

TaskWait Await(AsyncOperationPtr operation, CancellationToken token) {
    return TaskWait::Operation(std::move(operation), std::move(token));
}

// The list is taken by value, so the tasks live in this coroutine's frame across suspensions.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // Later failures are dropped: if the first two of three tasks throw, the third is
            // still awaited, then the first exception is rethrown.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Engine::Tasks
