#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/routines/Wait.h"

// Frame-stepped routines: C++20 coroutines owned by a component and resumed by the runtime's frame
// loop (see Wait.h for what they can await).
//
//     Engine::Routine Blink(Engine::Handle<Renderer> renderer) {
//         for (int i = 0; i < 3; ++i) {
//             renderer->SetVisible(false);
//             co_await Engine::Wait::Seconds(0.25f);
//             renderer->SetVisible(true);
//             co_await Engine::Wait::Seconds(0.25f);
//         }
//     }
//     ...
//     Engine::StartRoutine(*this, Blink(Engine::Handle<Renderer>(renderer)));
//
// A Routine does nothing until it is started (StartRoutine in Routines.h); starting runs it at once
// up to its first wait. It dies, without being resumed again and with its locals' destructors run,
// when it is stopped, when its owner component is destroyed, or when the owner's object leaves the
// active hierarchy (activating it again does not bring it back). Disabling the component alone does
// not stop it. An exception that escapes it is logged as an error and ends it.
//
// As with tasks: refer to objects through Handle<T> and take parameters by value, since anything
// else may be gone by the next resume; a coroutine lambda must not capture.

namespace Engine {

class Component;
class RoutineScheduler;
class Routine;

namespace Detail {

// What the scheduler keeps about a started routine. Lives in the promise of the outermost frame.
struct RoutineRootState {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Handle<Component> owner;
    std::uint64_t epoch = 0;
    bool running = false;                               // on the stack right now: destroying it must wait
    bool stopRequested = false;                         // dies as soon as it is off the stack
    std::coroutine_handle<RoutinePromise> resumePoint;  // the innermost frame, suspended on `wait`
    WaitRequest wait;
    long waitFrame = 0;  // the frame the wait began in
    double waited = 0;   // seconds counted so far by a timed wait
};

struct RoutineFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept;
    void await_resume() const noexcept {}
};

// A routine's frames form a chain: the outermost one (the root) and the children it is awaiting.
// The scheduler owns the whole chain through the root and destroys it innermost first.
class RoutinePromise {
public:
    RoutinePromise() = default;
    RoutinePromise(const RoutinePromise&) = delete;
    RoutinePromise& operator=(const RoutinePromise&) = delete;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { m_exception = std::current_exception(); }

    RoutineRootState& RootState() { return m_root->m_state; }

private:
    friend class Engine::RoutineScheduler;
    friend struct RoutineFinalAwaiter;
    friend class ChildRoutineAwaiter;

    RoutinePromise* m_root = this;
    std::coroutine_handle<RoutinePromise> m_parent;  // the frame awaiting this one
    std::coroutine_handle<RoutinePromise> m_child;   // the frame this one awaits
    bool m_startingInline = false;  // being run from the parent's co_await: finishing returns there
    std::exception_ptr m_exception;
    RoutineRootState m_state;  // used in the root only
};

// `co_await ChildRoutine();` The child belongs to the awaiter until it is linked into the chain.
class [[nodiscard]] ChildRoutineAwaiter {
public:
    explicit ChildRoutineAwaiter(std::coroutine_handle<RoutinePromise> child) : m_child(child) {}
    ~ChildRoutineAwaiter() {
        if (m_owned && m_child) m_child.destroy();
    }
    ChildRoutineAwaiter(const ChildRoutineAwaiter&) = delete;
    ChildRoutineAwaiter& operator=(const ChildRoutineAwaiter&) = delete;

    bool await_ready() const noexcept { return !m_child; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume();

private:
    std::coroutine_handle<RoutinePromise> m_child;
    bool m_owned = true;
};

}  // namespace Detail

// The return type of a routine coroutine. Move-only; dropping one that was never started destroys
// its frame without running any of its body.
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False once started, awaited or moved from.
    bool Valid() const { return static_cast<bool>(m_handle); }

    // Nested: runs the child in the awaiting routine and continues when it finishes.
    Detail::ChildRoutineAwaiter operator co_await() && {
        return Detail::ChildRoutineAwaiter(std::exchange(m_handle, nullptr));
    }

private:
    friend class Detail::RoutinePromise;
    friend class RoutineScheduler;

    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, nullptr); }
    void Reset() {
        if (m_handle) std::exchange(m_handle, nullptr).destroy();
    }

    std::coroutine_handle<promise_type> m_handle;
};

inline Routine Detail::RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

}  // namespace Engine
