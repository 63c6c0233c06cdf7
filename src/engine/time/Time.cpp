/*
 * Static accessors that look up the current runtime on each call, so nothing is cached here.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
TimeState& State() {
    return Runtime::Current().GetTime();
}
}  // namespace

// During a physics step this gives the fixed step instead of the frame's.
float Time::DeltaTime() {
    return State().inPhysicsStep ? State().fixedDeltaTime : State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
// Negative scales become 0, and so does NaN, because std::max keeps its first argument when the
// comparison fails.
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
double Time::TimeSinceStart() {
    return State().time;
}
double Time::UnscaledTimeSinceStart() {
    return State().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return Runtime::Current().RealtimeSinceStartup();
}
long Time::FrameCount() {
    return State().frameCount;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::MaximumDeltaTime() {
    return State().maximumDeltaTime;
}

}  // namespace Engine
