#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/VibratorService.h"

// The Java side that haptics need, behind one seam: on Android an implementation reaches these
// through JNI; on the desktop and in tests a RecordingVibratorBridge stands in. One bridge is
// installed for the process; without one, a recording bridge at API level 26 is made on first use,
// so desktop builds run the same haptics path and simply feel nothing.
class VibratorBridge {
public:
    static constexpr const char* kVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kSdkIntField = "SDK_INT";
    static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
    static constexpr const char* kVibratorServiceName = "vibrator";
    // The first API level with prepared vibration effects and amplitude control.
    static constexpr int kEffectsApiLevel = 26;

    virtual ~VibratorBridge() = default;

    // The static int "SDK_INT" of "android.os.Build$VERSION".
    virtual int SdkVersion() = 0;
    // "getSystemService"("vibrator") on the engine's player class's static "currentActivity";
    // none when there is no activity or no such service.
    virtual std::shared_ptr<VibratorService> GetVibratorService() = 0;
    // The static "createOneShot" and "createWaveform" of "android.os.VibrationEffect"; only
    // called from API level 26.
    virtual std::shared_ptr<const VibrationEffect> CreateOneShot(std::int64_t milliseconds,
                                                                 int amplitude) = 0;
    virtual std::shared_ptr<const VibrationEffect> CreateWaveform(const std::vector<std::int64_t>& timings,
                                                                  const std::vector<int>& amplitudes,
                                                                  int repeat) = 0;

    // The installed bridge (made on first use when none is).
    static VibratorBridge& Current();
    // Replaces the bridge (not none); what was prepared through the old one is dropped on next use.
    template <class T>
    static T& Install(std::unique_ptr<T> bridge) {
        T& ref = *bridge;
        InstallBridge(std::move(bridge));
        return ref;
    }
    // Back to the stand-in made on first use.
    static void Reset() { InstallBridge(nullptr); }
    // Changes with every Install, so users can tell that their prepared objects are stale.
    static std::uint64_t Generation();

private:
    static void InstallBridge(std::unique_ptr<VibratorBridge> bridge);
};
