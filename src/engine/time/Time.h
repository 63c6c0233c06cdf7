#pragma once

namespace Engine {

// Frame timing of the current runtime. Scaled time stops at time scale 0; unscaled time does not.
class Time {
public:
    static float DeltaTime();          // scaled seconds of this frame (or of this physics step)
    static float UnscaledDeltaTime();  // seconds of this frame, ignoring the time scale
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double TimeSinceStart();          // scaled seconds since the runtime started
    static double UnscaledTimeSinceStart();  // unscaled seconds since the runtime started
    static double RealtimeSinceStartup();    // wall-clock seconds since the runtime started
    static long FrameCount();
    static float FixedDeltaTime();
    static float MaximumDeltaTime();  // a longer frame is clamped to this before scaling
};

// The state behind Time, owned by the runtime.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    long frameCount = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inPhysicsStep = false;
};

}  // namespace Engine
