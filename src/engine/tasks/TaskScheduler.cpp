#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tasks/TaskWait.h"

namespace Engine {

namespace {
// Destroying a frame runs its locals' destructors, which could start new waits; bounded so that such
// code cannot keep the runtime from going away.
constexpr int kMaxShutdownPasses = 64;
constexpr std::size_t kInitialCapacity = 16;
}  // namespace

TaskScheduler::TaskScheduler(Runtime& runtime) : m_runtime(runtime) {
    // Room for the usual handful of waits, so the first frames they end in do not grow the buffers.
    m_waits.reserve(kInitialCapacity);
    m_spare.reserve(kInitialCapacity);
    m_due.reserve(kInitialCapacity);
    m_hookId = m_runtime.AddPhaseHook(
        FramePhase::Tasks, [this] { ResumeDue(); }, kHookOrder);
}

TaskScheduler::~TaskScheduler() {
    m_runtime.RemovePhaseHook(m_hookId);
    for (int pass = 0; pass < kMaxShutdownPasses && !m_waits.empty(); ++pass) {
        std::vector<Entry> waits = std::move(m_waits);
        m_waits.clear();
        for (Entry& e : waits) e.task.destroy();
    }
    if (!m_waits.empty()) {
        Log::Error("Tasks kept starting new waits while the runtime was shutting down; " +
                   std::to_string(m_waits.size()) + " were leaked");
    }
}

void TaskScheduler::Add(std::coroutine_handle<> task, TaskWait& wait) {
    m_waits.push_back(Entry{task, &wait, m_nextSequence++});
}

void TaskScheduler::ResumeDue() {
    if (m_waits.empty()) return;
    const std::int64_t now = Detail::WallMicros(m_runtime.WallClock());
    const long frame = m_runtime.GetTime().frameCount;

    // Decide first, then resume: a resumed task may start waits (they wait at least until the next
    // frame) or cancel tokens (those waits end in the next frame).
    std::vector<Entry> waits = std::move(m_waits);
    m_waits = std::move(m_spare);
    m_waits.clear();
    std::vector<Entry> due = std::move(m_due);
    due.clear();
    auto kept = waits.begin();
    for (Entry& e : waits) {
        if (e.wait->Poll(now, frame)) {
            due.push_back(e);
        } else {
            *kept++ = e;
        }
    }
    waits.erase(kept, waits.end());
    // A condition may itself have started a wait.
    waits.insert(waits.end(), m_waits.begin(), m_waits.end());
    m_waits.clear();
    m_spare = std::move(m_waits);
    m_waits = std::move(waits);

    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        if (a.wait->OrderKey() != b.wait->OrderKey()) return a.wait->OrderKey() < b.wait->OrderKey();
        return a.sequence < b.sequence;
    });
    for (Entry& e : due) e.task.resume();
    due.clear();
    m_due = std::move(due);
}

}  // namespace Engine
