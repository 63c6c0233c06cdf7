#pragma once

#include <cstdint>
#include <vector>

#include "platform/HapticFeedback.h"

// Haptics through the Android vibrator service, reached through the installed VibratorBridge.
// Class-wide: the first call looks up the vibrator and prepares every feedback once; on API level
// 26 and above each feedback is a prepared vibration effect, below it an old timed or patterned
// vibration. Installing another bridge makes the next call prepare again through the new one.
//
// Feedback table (ms, amplitude 1..255):
//   feedback              API >= 26                              API <= 25
//   selection             one shot 1 ms @ 1                      vibrate 1 ms
//   impact Light          one shot 20 ms @ 30                    vibrate 20 ms
//   impact Medium         one shot 50 ms @ 45                    vibrate 70 ms
//   impact Heavy          one shot 80 ms @ 60                    vibrate 120 ms
//   impact Soft           one shot 20 ms @ 20                    nothing
//   impact Rigid          one shot 100 ms @ 60                   nothing
//   notification Success  waveform 60 @ 10, 255 @ 40             pattern 60, 200
//   notification Warning  one shot 130 ms @ 50                   vibrate 130 ms
//   notification Error    waveform 60 @ 10, 130 @ 150, 60 @ 60   pattern 60, 130, 30
// Waveforms and patterns play once (repeat -1). Main thread only.
class AndroidVibration {
public:
    AndroidVibration() = delete;

    // A vibrator is present and the service was reached.
    static bool IsSupport();
    // As IsSupport, and the vibrator can vary its amplitude.
    static bool IsSupportIntensityLevel();
    // The vibrator's "hasVibrator"; false without a vibrator service.
    static bool HasVibrator();
    // False below API level 26; otherwise the vibrator's "hasAmplitudeControl".
    static bool HasAmplituideControl();
    // "SDK_INT" of "android.os.Build$VERSION".
    static int SdkVersion();
    static bool IsAndroid() { return true; }

    static void Selection();
    static void Impact(ImpactFeedback feedback);
    static void Notification(NotificationFeedback feedback);

    // A vibration made on the spot: an effect when the vibrator controls amplitude, else the old
    // timed (or patterned) call with the same durations.
    static void CreateOneShot(std::int64_t milliseconds, int amplitude);
    static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat);

private:
    struct State;
    static State& Get();
    static void Init(State& state);
    static void PrepareFeedbacks(State& state);
};
