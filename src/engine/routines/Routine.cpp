#include "engine/routines/Routine.h"

namespace Engine::Detail {

std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> self) noexcept {
    RoutinePromise& promise = self.promise();
    // A child that finishes on a later frame hands control back to its parent; one that finishes
    // while the parent's co_await is still starting it just returns there. The root stays suspended
    // here until the scheduler destroys it, and so does a child of a stopped routine, so nothing
    // after its co_await runs.
    if (promise.m_parent && !promise.m_startingInline && !promise.RootState().stopRequested)
        return promise.m_parent;
    return std::noop_coroutine();
}

bool ChildRoutineAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) {
    RoutinePromise& parentPromise = parent.promise();
    if (parentPromise.RootState().stopRequested) return true;  // dies with the parent, unstarted
    RoutinePromise& child = m_child.promise();
    child.m_root = parentPromise.m_root;
    child.m_parent = parent;
    parentPromise.m_child = m_child;
    m_owned = false;
    // Resumed here rather than by symmetric transfer, so a loop over children that finish at once
    // does not grow the stack.
    child.m_startingInline = true;
    m_child.resume();
    child.m_startingInline = false;
    // A stopped routine stays here, its finished child still linked, until the scheduler destroys both.
    return !m_child.done() || parentPromise.RootState().stopRequested;
}

void ChildRoutineAwaiter::await_resume() {
    if (!m_child) return;
    RoutinePromise& child = m_child.promise();
    std::exception_ptr error = std::move(child.m_exception);
    child.m_parent.promise().m_child = nullptr;
    std::exchange(m_child, nullptr).destroy();
    if (error) std::rethrow_exception(error);
}

}  // namespace Engine::Detail
