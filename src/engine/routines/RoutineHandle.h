#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

class RoutineScheduler;

namespace Detail {
// Shared by a scheduler and the handles it gave out; cleared when the scheduler goes away, so a
// handle kept past the runtime reads as not running instead of touching freed memory.
struct RoutineSchedulerLink {
    RoutineScheduler* scheduler = nullptr;
};
}  // namespace Detail

// A weak reference to a started routine. Empty when the start was refused. Copies name the same
// routine. `co_await handle;` inside a routine waits until it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Started, not yet finished, not stopped, and its owner still alive and in the active hierarchy.
    bool IsRunning() const;
    // Same as StopRoutine(handle): harmless on a finished, stopped or empty handle.
    void Stop() const;

    bool operator==(const RoutineHandle& other) const = default;

private:
    friend class RoutineScheduler;

    RoutineHandle(std::shared_ptr<const Detail::RoutineSchedulerLink> link, std::uint64_t id)
        : m_link(std::move(link)), m_id(id) {}

    RoutineScheduler* Scheduler() const { return m_link ? m_link->scheduler : nullptr; }

    std::shared_ptr<const Detail::RoutineSchedulerLink> m_link;
    std::uint64_t m_id = 0;
};

}  // namespace Engine
