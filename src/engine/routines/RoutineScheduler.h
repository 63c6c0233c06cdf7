#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/routines/Wait.h"

namespace Engine {

// Owns every started routine of a runtime and resumes them: frame waits in the Routines phase, in
// the order the routines were started, and end-of-frame waits in the Late phase after OnLateFrame,
// in the order they began. Before every resume it checks the owner: a routine whose component is
// gone or whose object has left the active hierarchy since the start is destroyed instead.
// Its destructor (the runtime going away) destroys the routines still running without resuming them.
//
// Calling Runtime::Step from inside a routine is not supported: the walks do not nest.
class RoutineScheduler final : public RuntimeModule {
public:
    // After the components' step of the Routines phase (they have none), and in the Late phase after
    // OnLateFrame but before rendering hooks ordered later.
    static constexpr int kResumeHookOrder = 0;
    static constexpr int kEndOfFrameHookOrder = 50;

    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait before returning. Refused, with a warning and an empty
    // handle, for an empty routine or an owner whose object is inactive in the hierarchy; the
    // routine is then destroyed unstarted.
    RoutineHandle Start(Component& owner, Routine routine);
    // Destroys the routine now; one that is running (stopping itself, or an outer routine stopped
    // by an inner one) finishes its current step up to its next co_await first.
    void Stop(const RoutineHandle& routine);
    void StopAll(const Component& owner);

    bool IsRunning(const RoutineHandle& routine) const;
    std::size_t RunningCount() const;

private:
    friend class Detail::RoutineWait;

    using Frame = std::coroutine_handle<Detail::RoutinePromise>;
    struct Record {
        std::uint64_t id;
        Frame root;  // null once retired; the record is dropped after the walk
    };

    // From a wait's await_suspend: false continues the routine at once.
    bool Await(Frame at, Detail::WaitRequest& request, std::exception_ptr& error);

    void ResumeDue();
    void ResumeEndOfFrame();
    bool IsDue(Frame root, const TimeState& time);
    void Resume(Frame root);
    void AfterRun(Frame root);
    void Retire(Frame root);
    void Report(const Detail::RoutineRootState& state, const std::exception_ptr& error) const;
    void Compact();

    Record* Find(std::uint64_t id);
    const Record* Find(std::uint64_t id) const;
    bool Owns(const RoutineHandle& routine) const { return routine.m_link == m_link; }

    static bool OwnerValid(const Detail::RoutineRootState& state);
    static void DestroyChain(Frame root);

    Runtime& m_runtime;
    std::shared_ptr<Detail::RoutineSchedulerLink> m_link;
    int m_resumeHook = 0;
    int m_endOfFrameHook = 0;
    std::vector<Record> m_routines;  // in start order, so sorted by id
    std::vector<std::uint64_t> m_endOfFrame;
    std::vector<std::uint64_t> m_endOfFrameWalk;
    std::uint64_t m_nextId = 1;
    std::size_t m_retired = 0;
    bool m_walking = false;
    bool m_shuttingDown = false;
};

}  // namespace Engine
