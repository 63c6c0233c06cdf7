#pragma once

namespace Engine {

// The phases of one frame, in the order Runtime::Step runs them.
enum class FramePhase {
    Input,             // backends poll the window and the pointer
    BeforeFirstFrame,  // OnBeforeFirstFrame of components that have not had it
    Physics,           // zero or more fixed steps: hooks, then OnPhysicsStep
    Frame,             // OnFrame
    Routines,          // frame-stepped routines resume
    Tasks,             // asynchronous operations advance, then due tasks resume
    Tweens,            // tweens step
    Late,              // OnLateFrame, end-of-frame waits, then rendering hooks
    EndOfFrame,        // deferred destruction
};

}  // namespace Engine
