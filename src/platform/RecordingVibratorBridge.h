#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/VibratorBridge.h"

// One call that reached the vibrator, as it was made.
struct VibratorCall {
    enum class Kind {
        Duration,  // old "vibrate"(ms): timings = {ms}
        Pattern,   // old "vibrate"(pattern, repeat)
        OneShot,   // "vibrate"(effect) with a one-shot effect: timings = {ms}, amplitudes = {a}
        Waveform,  // "vibrate"(effect) with a waveform effect
    };

    Kind kind = Kind::Duration;
    std::vector<std::int64_t> timings;
    std::vector<int> amplitudes;
    int repeat = -1;

    bool operator==(const VibratorCall&) const = default;
};

// The desktop and test stand-in for the Java side: reports the API level and the vibrator
// abilities it is given and remembers the vibrations and every effect made through it.
class RecordingVibratorBridge final : public VibratorBridge {
public:
    // The desktop game vibrates on every pop for as long as it runs, so the log is bounded: once it
    // holds this many calls the older half is dropped and its storage reused for the next ones.
    static constexpr std::size_t kMaxCalls = 1024;

    struct Options {
        bool hasVibrator = true;
        bool hasAmplitudeControl = true;
        // Whether the activity yields a vibrator service at all.
        bool hasService = true;
        // Whether the platform can make effects; a real bridge gives none when the call fails.
        bool makesEffects = true;
    };

    explicit RecordingVibratorBridge(int sdkVersion) : RecordingVibratorBridge(sdkVersion, Options{}) {}
    RecordingVibratorBridge(int sdkVersion, Options options);

    int SdkVersion() override { return m_sdkVersion; }
    std::shared_ptr<VibratorService> GetVibratorService() override;
    std::shared_ptr<const VibrationEffect> CreateOneShot(std::int64_t milliseconds, int amplitude) override;
    std::shared_ptr<const VibrationEffect> CreateWaveform(const std::vector<std::int64_t>& timings,
                                                          const std::vector<int>& amplitudes,
                                                          int repeat) override;

    // The vibrations, oldest first: every one since the last ClearCalls, or the latest
    // kMaxCalls / 2 at least once more were made.
    const std::vector<VibratorCall>& Calls() const { return m_log->calls; }
    void ClearCalls() { m_log->Clear(); }
    // How many effects were made and how many services were looked up.
    int EffectsCreated() const { return m_effectsCreated; }
    int ServiceLookups() const { return m_serviceLookups; }

private:
    struct CallLog {
        // Timings (and amplitudes) each kept call has room for from the start; longer patterns
        // grow it once.
        static constexpr std::size_t kReservedTimings = 8;

        CallLog();

        std::vector<VibratorCall> calls;
        // Dropped calls whose vectors the next records fill again, so recording allocates nothing
        // once the log has filled.
        std::vector<VibratorCall> spare;

        void Record(VibratorCall::Kind kind, std::span<const std::int64_t> timings,
                    std::span<const int> amplitudes, int repeat);
        void Clear();
    };
    class Service;

    int m_sdkVersion;
    Options m_options;
    // Shared with the services handed out, which may outlive a lookup.
    std::shared_ptr<CallLog> m_log;
    int m_effectsCreated = 0;
    int m_serviceLookups = 0;
};
