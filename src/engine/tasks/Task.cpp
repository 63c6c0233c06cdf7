/*
 * Records how a task failed and logs a failure nobody saw, whether the task finishes before or
 * after its Task object lets go.
 */
#include "engine/tasks/Task.h"

#include <string>

#include "engine/log/Log.h"

namespace Engine::Detail {

void TaskStateBase::SetException(std::exception_ptr error) noexcept {
    exception = std::move(error);
    // An exception_ptr hides its type, so rethrowing it tells a cancellation from a failure.
    try {
        std::rethrow_exception(exception);
    } catch (const OperationCanceled&) {
        canceled = true;
    } catch (...) {
    }
}

void TaskStateBase::Detach() noexcept {
    detached = true;
    // A task still running is reported by TaskFinalAwaiter, which checks detached when it
    // finishes.
    if (completed) ReportUnobserved();
}

void TaskStateBase::ReportUnobserved() noexcept {
    if (!exception || observed || canceled) return;
    observed = true;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in a task (not a std::exception)");
    }
}

}  // namespace Engine::Detail
