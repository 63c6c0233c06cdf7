#pragma once

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/Wait.h"

// Starting and stopping routines from game code; see Routine.h for what a routine is and Wait.h for
// what it can await. All of these go to the owner's runtime's RoutineScheduler.
namespace Engine {

class Component;

// Runs the routine up to its first wait, then resumes it frame by frame while the owner lives and
// stays in the active hierarchy. On an owner whose object is inactive it logs a warning, does not
// run the routine and returns an empty handle.
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Harmless on a finished, stopped or empty handle. Safe from inside the routine itself: it then dies
// at its next co_await (or when it returns), running nothing after that.
void StopRoutine(const RoutineHandle& routine);
void StopAllRoutines(Component& owner);

}  // namespace Engine
