/*
 * Steps coroutines owned by components. Start runs one to its first wait, Await records what it
 * waits for, and two phase hooks later resume those that are due; AfterRun then retires what has
 * finished or was asked to stop. A coroutine on the stack cannot be destroyed, so stopping it then
 * only sets a flag. Records stay sorted by id, and a retired one gives up its root at once but
 * keeps its slot until Compact runs outside a walk, so the walks can go by index.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace Engine {

using Detail::RoutineRootState;
using Detail::WaitKind;

namespace {
// Frame times such as 0.1f or 1/60.f sum to a hair under or over their exact total; within a
// millionth (relative, at least a microsecond) the wait counts as done, so 3 x 0.1 s ends 0.3 s.
bool Reached(double waited, float target) {
    // The slack is 1e-6 for a target of 0.3 and grows to 1e-4 for a target of 100.
    return waited >= target - 1e-6 * std::max(1.0, static_cast<double>(target));
}
}  // namespace

RoutineScheduler::RoutineScheduler(Runtime& runtime)
    : m_runtime(runtime), m_link(std::make_shared<Detail::RoutineSchedulerLink>()) {
    m_link->scheduler = this;
    // Most kinds of wait are checked in the Routines phase; end-of-frame waits have their own hook
    // in the Late phase.
    m_resumeHook = m_runtime.AddPhaseHook(
        FramePhase::Routines, [this] { ResumeDue(); }, kResumeHookOrder);
    m_endOfFrameHook = m_runtime.AddPhaseHook(
        FramePhase::Late, [this] { ResumeEndOfFrame(); }, kEndOfFrameHookOrder);
}

RoutineScheduler::~RoutineScheduler() {
    // Set before any frame is destroyed: destructors of a routine's locals may call Start, which
    // now refuses, or use handles, which find no scheduler.
    m_shuttingDown = true;
    m_link->scheduler = nullptr;
    // Both hooks capture this, so they must be gone before the object is.
    m_runtime.RemovePhaseHook(m_resumeHook);
    m_runtime.RemovePhaseHook(m_endOfFrameHook);
    // Moved out first, so code run by those destructors meets an empty list and not the one being
    // iterated.
    std::vector<Record> routines = std::move(m_routines);
    m_routines.clear();
    for (Record& r : routines) {
        if (r.root) DestroyChain(r.root);
    }
}

// ---- starting and stopping -------------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (m_shuttingDown) return {};
    if (!routine.Valid()) {
        Log::Warning("Routine on '" + owner.Name() +
                     "' not started: it is empty (already started or moved from)");
        return {};
    }
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine on '" + owner.Name() + "' not started: the object is inactive");
        return {};
    }
    // From here the scheduler owns the frame; on the early returns above, the Routine's own
    // destructor frees it.
    Frame root = routine.Release();
    RoutineRootState& state = root.promise().RootState();
    state.scheduler = this;
    // Ids grow and records are appended, which keeps m_routines sorted for the binary search in
    // Find.
    state.id = m_nextId++;
    state.owner = Handle<Component>(owner);
    state.epoch = owner.ActivationEpoch();
    m_routines.push_back(Record{state.id, root});
    // Made before the run, because a routine that finishes at once is destroyed in AfterRun and
    // takes state with it.
    RoutineHandle handle(m_link, state.id);

    state.running = true;
    // The body may start other routines and so reallocate m_routines; root is a copy and state
    // lives in the frame, so both remain usable.
    root.resume();
    state.running = false;
    AfterRun(root);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (!Owns(routine)) return;
    Record* record = Find(routine.m_id);
    if (!record || !record->root) return;
    Frame root = record->root;
    RoutineRootState& state = root.promise().RootState();
    // This happens when a routine stops itself, directly or through code it calls. It is retired
    // once control is back in the scheduler.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    Retire(root);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Routines that the dying ones start from their destructors are not part of this stop.
    const std::size_t count = m_routines.size();
    // Goes by index because Retire runs destructors that may append routines and reallocate the
    // vector.
    for (std::size_t i = 0; i < count; ++i) {
        Frame root = m_routines[i].root;
        if (!root) continue;
        RoutineRootState& state = root.promise().RootState();
        if (state.owner.Get() != &owner) continue;
        if (state.running) {
            state.stopRequested = true;
        } else {
            Retire(root);
        }
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& routine) const {
    if (!Owns(routine)) return false;
    const Record* record = Find(routine.m_id);
    if (!record || !record->root) return false;
    const RoutineRootState& state = record->root.promise().RootState();
    // A routine asked to stop no longer counts as running, even while it is still on the stack.
    return !state.stopRequested && OwnerValid(state);
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(m_routines.begin(), m_routines.end(), [](const Record& r) {
        if (!r.root) return false;
        const RoutineRootState& state = r.root.promise().RootState();
        return !state.stopRequested && OwnerValid(state);
    }));
}

// ---- waiting ---------------------------------------------------------------------------------

bool RoutineScheduler::Await(Frame at, Detail::WaitRequest& request, std::exception_ptr& error) {
    // Returning true leaves the routine suspended; false lets it go on at once, with error set
    // when the wait itself failed.
    RoutineRootState& state = at.promise().RootState();
    if (state.stopRequested) return true;  // stays suspended until the scheduler destroys it
    switch (request.kind) {
        case WaitKind::Until:
        case WaitKind::While: {
            bool holds = false;
            try {
                // Tested right away, so a condition that is already met costs no frame.
                holds = request.predicate();
            } catch (...) {
                error = std::current_exception();
                return false;
            }
            // The predicate may itself have stopped the routine.
            if (state.stopRequested) return true;
            if (holds == (request.kind == WaitKind::Until)) return false;
            break;
        }
        case WaitKind::Routine:
            // A routine counts as running while it waits, so waiting for itself would not end.
            if (Owns(request.target) && request.target.m_id == state.id) {
                error =
                    std::make_exception_ptr(std::logic_error("a routine cannot wait for itself to finish"));
                return false;
            }
            if (!request.target.IsRunning()) return false;
            break;
        default:
            break;
    }
    // This may be a nested child's frame: the innermost one must be resumed, not the root.
    state.resumePoint = at;
    state.wait = std::move(request);
    state.waitFrame = m_runtime.GetTime().frameCount;
    state.waited = 0;
    // Queues the id rather than the frame, so a routine retired before the walk is simply not
    // found.
    if (state.wait.kind == WaitKind::EndOfFrame) m_endOfFrame.push_back(state.id);
    return true;
}

bool RoutineScheduler::IsDue(Frame root, const TimeState& time) {
    RoutineRootState& state = root.promise().RootState();
    Detail::WaitRequest& wait = state.wait;
    if (wait.kind == WaitKind::None || wait.kind == WaitKind::EndOfFrame) return false;
    // A wait begun in frame 10 is first checked in frame 11, so the time of frame 10 is not
    // counted towards it.
    if (time.frameCount <= state.waitFrame) return false;
    switch (wait.kind) {
        case WaitKind::Seconds:
            // The check itself adds the frame's time, so it must run once a frame. Waiting 0.25 s
            // at 0.1 s a frame ends on the third check.
            state.waited += time.deltaTime;
            return Reached(state.waited, wait.seconds);
        case WaitKind::RealSeconds:
            state.waited += time.unscaledDeltaTime;
            return Reached(state.waited, wait.seconds);
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Routine:
            return !wait.target.IsRunning();
        case WaitKind::Until:
        case WaitKind::While: {
            // The predicate is the routine's code: while it runs the routine must not be destroyed.
            bool holds = false;
            std::exception_ptr error;
            state.running = true;
            try {
                holds = wait.predicate();
            } catch (...) {
                error = std::current_exception();
            }
            state.running = false;
            if (error) Report(state, error);
            // A throwing predicate ends its routine. A stop made by the predicate is also carried
            // out here, as no AfterRun follows; state and wait die with the frame, so nothing may
            // read them after Retire.
            if (error || state.stopRequested) {
                Retire(root);
                return false;
            }
            return holds == (wait.kind == WaitKind::Until);
        }
        default:
            return false;
    }
}

// ---- the walks -------------------------------------------------------------------------------

void RoutineScheduler::ResumeDue() {
    // A walk started from inside a resumed routine would clear m_walking and compact the slots the
    // outer loop still indexes.
    if (m_walking) return;
    m_walking = true;
    const TimeState& time = m_runtime.GetTime();
    // Routines started during the walk are appended and wait for the next one.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        Frame root = m_routines[i].root;
        if (!root) continue;
        const RoutineRootState& state = root.promise().RootState();
        if (state.running) continue;
        // Checked before the wait, so no predicate is called for an owner that is gone or was
        // deactivated.
        if (!OwnerValid(state)) {
            Retire(root);
            continue;
        }
        // IsDue returns false when it has retired the root, so Resume does not get a destroyed
        // frame.
        if (IsDue(root, time)) Resume(root);
    }
    m_walking = false;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (m_walking || m_endOfFrame.empty()) return;
    m_walking = true;
    // Waits begun during this walk go to the next frame's.
    m_endOfFrameWalk.swap(m_endOfFrame);
    for (std::uint64_t id : m_endOfFrameWalk) {
        Record* record = Find(id);
        if (!record || !record->root) continue;
        Frame root = record->root;
        const RoutineRootState& state = root.promise().RootState();
        if (state.running || state.wait.kind != WaitKind::EndOfFrame) continue;
        if (!OwnerValid(state)) {
            Retire(root);
            continue;
        }
        Resume(root);
    }
    // Leaves an empty list for the next swap.
    m_endOfFrameWalk.clear();
    m_walking = false;
    Compact();
}

void RoutineScheduler::Resume(Frame root) {
    RoutineRootState& state = root.promise().RootState();
    // The resume point and the wait are cleared before resuming, since the routine may register
    // its next wait during the run.
    Frame at = std::exchange(state.resumePoint, nullptr);
    state.wait = {};
    if (!at) return;
    state.running = true;
    at.resume();
    state.running = false;
    AfterRun(root);
}

void RoutineScheduler::AfterRun(Frame root) {
    RoutineRootState& state = root.promise().RootState();
    if (root.done()) {
        // An exception in a child is rethrown in its parent, so only the root's can be left over.
        // It is reported before Retire destroys the state that names the owner.
        if (std::exception_ptr error = root.promise().m_exception) Report(state, error);
        Retire(root);
    } else if (state.stopRequested) {
        Retire(root);
    }
}

void RoutineScheduler::Retire(Frame root) {
    Record* record = Find(root.promise().RootState().id);
    if (!record || record->root != root) return;
    // Emptied before the destruction, so a destructor that asks about or stops this same routine
    // finds no root. The record pointer must not be used afterwards, as the vector may have moved.
    record->root = nullptr;
    ++m_retired;
    DestroyChain(root);
}

void RoutineScheduler::Report(const RoutineRootState& state, const std::exception_ptr& error) const {
    const Component* owner = state.owner.Get();
    std::string where = owner ? "'" + owner->Name() + "'" : "a destroyed component";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Routine on " + where + " ended by an exception: " + e.what());
    } catch (...) {
        Log::Error("Routine on " + where + " ended by an exception that is not a std::exception");
    }
}

void RoutineScheduler::Compact() {
    // Erasing would shift slots under a walk's index; each walk calls this again when it ends.
    if (m_walking || m_retired == 0) return;
    std::erase_if(m_routines, [](const Record& r) { return !r.root; });
    m_retired = 0;
}

RoutineScheduler::Record* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Record*>(std::as_const(*this).Find(id));
}

const RoutineScheduler::Record* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = std::lower_bound(m_routines.begin(), m_routines.end(), id,
                               [](const Record& r, std::uint64_t key) { return r.id < key; });
    return it != m_routines.end() && it->id == id ? &*it : nullptr;
}

bool RoutineScheduler::OwnerValid(const RoutineRootState& state) {
    const Component* owner = state.owner.Get();
    // Being alive is not enough: an epoch that differs from the one stored at Start means the
    // owner's activation has changed since.
    return owner && owner->ActivationEpoch() == state.epoch;
}

void RoutineScheduler::DestroyChain(Frame root) {
    // Innermost first, so a child's locals go before those of the frames awaiting it.
    Frame frame = root;
    while (frame.promise().m_child) frame = frame.promise().m_child;
    for (;;) {
        // Read before the destruction, because the promise goes with its frame. If A awaits B and
        // B awaits C, the order is C, B, A.
        Frame parent = frame.promise().m_parent;
        // Unlinks the child so the parent keeps no handle to a freed frame. The parent's awaiter
        // gave up ownership on linking, so it does not destroy the child again.
        if (parent) parent.promise().m_child = nullptr;
        frame.destroy();
        if (!parent) break;
        frame = parent;
    }
}

}  // namespace Engine
