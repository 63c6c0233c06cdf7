#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/OperationCanceled.h"

// Asynchronous tasks: C++20 coroutines that run on the main thread and wait on wall-clock time,
// frames, conditions, scene loads or other tasks (see Tasks.h for the waits).
//
//     Engine::Task<int> CountDown(Engine::Handle<Label> label, Engine::CancellationToken token) {
//         for (int i = 3; i > 0; --i) {
//             if (label) label->SetText(std::to_string(i));
//             co_await Engine::Tasks::Delay(1000, token);
//         }
//         co_return 0;
//     }
//
// Rules for task code:
// - A task refers to game objects and components only through Handle<T>, never through a raw
//   pointer or reference: the object may be destroyed while the task waits, and the handle then
//   reads as none. Check it after every co_await.
// - Parameters are copied into the coroutine; do not pass references or pointers to things that may
//   die while the task waits. A coroutine lambda must not capture anything: its captures live in
//   the lambda object, which is gone by the first resume. Pass what it needs as parameters.
//
// A task starts at once and runs synchronously until its first wait. Its Task object can be awaited
// by another task (the result or the exception comes through), kept and polled, or let go with
// Forget(). The coroutine frame is freed when the coroutine finishes, whether or not anyone still
// holds the Task; when the runtime is destroyed, tasks that are still waiting are destroyed without
// being resumed (their locals' destructors run). An exception nobody observes (a forgotten or
// dropped task) is logged as an error; OperationCanceled is not.
//
// Only task coroutines may await tasks and task waits: the scheduler owns a waiting frame, so a
// coroutine owned by someone else must not hand its frame over.

namespace Engine {

template <class T = void>
class Task;

namespace Detail {

// What a task leaves behind. Shared by the coroutine frame and the Task object, so either may go
// first: the frame frees itself when it finishes, the Task reads the outcome whenever it likes.
class TaskStateBase {
public:
    std::coroutine_handle<> continuation;  // the coroutine awaiting this one, if any
    std::exception_ptr exception;
    bool completed = false;
    bool canceled = false;  // ended with OperationCanceled
    bool detached = false;  // no Task object will look at the outcome
    bool observed = false;  // the exception reached someone

    void SetException(std::exception_ptr error) noexcept;
    // The Task object let go of the outcome.
    void Detach() noexcept;
    // Logs an exception that nobody saw.
    void ReportUnobserved() noexcept;
    void RethrowIfFailed() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
    }
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

// Common base of every task promise; awaiters accept only coroutines whose promise derives from it.
struct TaskPromiseTag {};

template <class P>
concept TaskPromiseType = std::derived_from<P, TaskPromiseTag>;

struct TaskFinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        std::shared_ptr<TaskStateBase> state = self.promise().State();
        state->completed = true;
        std::coroutine_handle<> next = std::exchange(state->continuation, nullptr);
        self.destroy();
        if (next) return next;
        if (state->detached) state->ReportUnobserved();
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
class TaskPromiseBase : public TaskPromiseTag {
public:
    TaskPromiseBase() : m_state(std::make_shared<TaskState<T>>()) {}
    // Destroyed without finishing (the scheduler is shutting down): whoever awaits this task can
    // never resume either, so it goes too.
    ~TaskPromiseBase() {
        if (m_state->completed) return;
        if (std::coroutine_handle<> waiting = std::exchange(m_state->continuation, nullptr))
            waiting.destroy();
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    TaskFinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { m_state->SetException(std::current_exception()); }

    const std::shared_ptr<TaskState<T>>& State() const { return m_state; }

protected:
    std::shared_ptr<TaskState<T>> m_state;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    void return_value(T value) { this->m_state->value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    void return_void() noexcept {}
};

// co_await on a Task. ByValue moves the result out (awaiting a temporary); otherwise the result is
// returned by reference into the task's state, which the awaited Task object keeps alive.
template <class T, bool ByValue>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : m_state(std::move(state)) {}

    bool await_ready() const {
        if (!m_state) throw std::logic_error("awaiting an empty Task");
        return m_state->completed;
    }
    template <TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        if (m_state->continuation) throw std::logic_error("a Task can have only one awaiter at a time");
        m_state->continuation = awaiting;
    }
    decltype(auto) await_resume() {
        m_state->RethrowIfFailed();
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (ByValue) {
            return T(std::move(*m_state->value));
        } else {
            return static_cast<T&>(*m_state->value);
        }
    }

private:
    std::shared_ptr<TaskState<T>> m_state;
};

}  // namespace Detail

// The handle to an asynchronous task, returned by a coroutine function. See the top of this file.
template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "a Task returns values; return a Handle for an object");

public:
    using promise_type = Detail::TaskPromise<T>;

    Task() = default;
    Task(Task&& other) noexcept = default;
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Forget();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Forget(); }

    // False for a default-constructed, moved-from or forgotten Task.
    bool Valid() const { return m_state != nullptr; }
    // Finished with a value, an exception or a cancellation.
    bool IsCompleted() const { return m_state && m_state->completed; }
    bool IsCanceled() const { return IsCompleted() && m_state->canceled; }
    bool IsFaulted() const { return IsCompleted() && m_state->exception && !m_state->canceled; }

    // Fire and forget: the task runs on, and an exception it ends with (other than a cancellation)
    // is logged as an error instead of reaching anyone. Leaves this Task empty.
    void Forget() {
        if (auto state = std::move(m_state)) state->Detach();
    }

    // The result of a completed task (a reference into it), or the exception it ended with.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("the Task has not completed");
        m_state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<T&>(*m_state->value);
    }

    Detail::TaskAwaiter<T, false> operator co_await() & { return Detail::TaskAwaiter<T, false>(m_state); }
    Detail::TaskAwaiter<T, true> operator co_await() && { return Detail::TaskAwaiter<T, true>(m_state); }

private:
    friend class Detail::TaskPromiseBase<T>;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : m_state(std::move(state)) {}

    std::shared_ptr<Detail::TaskState<T>> m_state;
};

template <class T>
Task<T> Detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(m_state);
}

}  // namespace Engine
