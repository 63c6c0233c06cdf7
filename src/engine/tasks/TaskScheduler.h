#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class TaskWait;

// Owns the frames of tasks that wait on a TaskWait and resumes them in the Tasks phase, after the
// scene manager has advanced its operations, so a task awaiting a load resumes in the frame the
// load completes. Created on first use by the first wait. Its destructor (the runtime going away)
// destroys every waiting task without resuming it, together with the tasks awaiting those.
class TaskScheduler final : public RuntimeModule {
public:
    // After the components' step of the Tasks phase, i.e. after SceneManager::Advance.
    static constexpr int kHookOrder = 0;

    explicit TaskScheduler(Runtime& runtime);
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Tasks suspended on a wait that has not ended yet.
    std::size_t PendingCount() const { return m_waits.size(); }

private:
    friend class TaskWait;

    struct Entry {
        std::coroutine_handle<> task;
        TaskWait* wait;  // lives in the task's frame, which this entry owns
        std::uint64_t sequence;
    };

    void Add(std::coroutine_handle<> task, TaskWait& wait);
    void ResumeDue();

    Runtime& m_runtime;
    int m_hookId = 0;
    std::vector<Entry> m_waits;
    // Buffers ResumeDue takes while it runs and hands back after, so a frame with waits pending
    // allocates nothing once they have grown. Taken, not borrowed: a resumed task that steps the
    // runtime again finds them empty and works with fresh ones.
    std::vector<Entry> m_spare;
    std::vector<Entry> m_due;
    std::uint64_t m_nextSequence = 1;
};

}  // namespace Engine
