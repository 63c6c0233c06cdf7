/*
 * Thin forwarding: starting asks the runtime for its scheduler module, stopping one routine goes
 * through its handle, and stopping all does nothing when FindModule yields no scheduler.
 */
#include "engine/routines/Routines.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Engine {

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return owner.GetRuntime().Module<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopRoutine(const RoutineHandle& routine) {
    routine.Stop();
}

void StopAllRoutines(Component& owner) {
    if (auto* scheduler = owner.GetRuntime().FindModule<RoutineScheduler>()) scheduler->StopAll(owner);
}

}  // namespace Engine
