/*
 * Forwards to the scheduler while it exists; without one, a handle reads as not running and Stop
 * does nothing.
 */
#include "engine/routines/RoutineHandle.h"

#include "engine/routines/RoutineScheduler.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* scheduler = Scheduler();
    return scheduler && scheduler->IsRunning(*this);
}

void RoutineHandle::Stop() const {
    if (RoutineScheduler* scheduler = Scheduler()) scheduler->Stop(*this);
}

}  // namespace Engine
