#pragma once

#include <cstdint>
#include <vector>

// A prepared "android.os.VibrationEffect": what it was made from, so that a bridge can hand it
// back to the vibrator and a test can read it. A JNI bridge subclasses it to keep the Java object.
struct VibrationEffect {
    enum class Kind { OneShot, Waveform };

    virtual ~VibrationEffect() = default;

    Kind kind = Kind::OneShot;
    // OneShot: one duration and one amplitude (1..255). Waveform: one amplitude per segment.
    std::vector<std::int64_t> timings;
    std::vector<int> amplitudes;
    // Waveform only: the segment to loop from, -1 to play once.
    int repeat = -1;
};

// The Android vibrator service ("android.os.Vibrator") as the game calls it. Every call is
// synchronous and made from the main thread.
class VibratorService {
public:
    virtual ~VibratorService() = default;

    // "hasVibrator"
    virtual bool HasVibrator() = 0;
    // "hasAmplitudeControl"; only exists from API level 26.
    virtual bool HasAmplitudeControl() = 0;

    // "vibrate" with a duration in ms (the call of API levels below 26).
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // "vibrate" with an on/off pattern: a pause first, then vibration and pause alternating;
    // repeat -1 plays it once.
    virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
    // "vibrate" with a prepared effect (API level 26 and above).
    virtual void Vibrate(const VibrationEffect& effect) = 0;
};
