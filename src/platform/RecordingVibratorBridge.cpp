/*
 * Imitates the Android vibrator in memory by turning each vibration into a VibratorCall. The
 * bridge makes effects and hands out Service objects; a service passes what it is told to play to
 * the CallLog it shares with the bridge. The log moves entries between calls and spare, so their
 * vectors are reused. Making an effect only raises a counter: nothing reaches the log until a
 * service plays it.
 */
#include "platform/RecordingVibratorBridge.h"

#include <cstddef>
#include <iterator>
#include <utility>

// Owns a share of the log and copies of the settings, so it keeps working after the bridge is
// destroyed. Vibrations are recorded whatever hasVibrator says.
class RecordingVibratorBridge::Service final : public VibratorService {
public:
    Service(std::shared_ptr<CallLog> log, int sdkVersion, Options options)
        : m_log(std::move(log)), m_sdkVersion(sdkVersion), m_options(options) {}

    bool HasVibrator() override { return m_options.hasVibrator; }
    // The Java method does not exist before API level 26; a JNI bridge would fail there too.
    bool HasAmplitudeControl() override {
        return m_sdkVersion >= kEffectsApiLevel && m_options.hasAmplitudeControl;
    }

    void Vibrate(std::int64_t milliseconds) override {
        // The span points at the parameter itself, which is fine because Record copies the values
        // before it returns.
        m_log->Record(VibratorCall::Kind::Duration, {&milliseconds, 1}, {}, -1);
    }
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        m_log->Record(VibratorCall::Kind::Pattern, pattern, {}, repeat);
    }
    void Vibrate(const VibrationEffect& effect) override {
        // A one-shot cannot repeat, so it is logged with -1 whatever the effect's repeat field
        // holds.
        const bool oneShot = effect.kind == VibrationEffect::Kind::OneShot;
        m_log->Record(oneShot ? VibratorCall::Kind::OneShot : VibratorCall::Kind::Waveform, effect.timings,
                      effect.amplitudes, oneShot ? -1 : effect.repeat);
    }

private:
    std::shared_ptr<CallLog> m_log;
    int m_sdkVersion;
    Options m_options;
};

void RecordingVibratorBridge::CallLog::Record(VibratorCall::Kind kind, std::span<const std::int64_t> timings,
                                              std::span<const int> amplitudes, int repeat) {
    // With 1024 calls held, the oldest 512 go to spare and the new one makes 513. Between records,
    // calls and spare together hold kMaxCalls entries.
    if (calls.size() >= kMaxCalls) {
        // Move the older half out whole (its vectors go along), then close the gap: the slots the
        // erase moves into and destroys are already empty, so nothing is freed.
        const auto half = calls.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2);
        spare.insert(spare.end(), std::make_move_iterator(calls.begin()), std::make_move_iterator(half));
        calls.erase(calls.begin(), half);
    }
    VibratorCall call;
    if (!spare.empty()) {
        call = std::move(spare.back());
        spare.pop_back();
    }
    // A reused entry still carries its old contents, so every field must be overwritten; assign
    // keeps the capacity of the vectors.
    call.kind = kind;
    call.timings.assign(timings.begin(), timings.end());
    call.amplitudes.assign(amplitudes.begin(), amplitudes.end());
    call.repeat = repeat;
    calls.push_back(std::move(call));
}

void RecordingVibratorBridge::CallLog::Clear() {
    spare.insert(spare.end(), std::make_move_iterator(calls.begin()), std::make_move_iterator(calls.end()));
    calls.clear();
}

RecordingVibratorBridge::CallLog::CallLog() {
    // All the storage the log will ever use, up front: a haptic tick of a pop allocates nothing.
    calls.reserve(kMaxCalls);
    spare.resize(kMaxCalls);
    for (VibratorCall& call : spare) {
        call.timings.reserve(kReservedTimings);
        call.amplitudes.reserve(kReservedTimings);
    }
}

RecordingVibratorBridge::RecordingVibratorBridge(int sdkVersion, Options options)
    : m_sdkVersion(sdkVersion), m_options(options), m_log(std::make_shared<CallLog>()) {}

std::shared_ptr<VibratorService> RecordingVibratorBridge::GetVibratorService() {
    // Counted before the check, so a lookup that yields no service counts too, while effects are
    // counted only when made.
    ++m_serviceLookups;
    if (!m_options.hasService) return nullptr;
    return std::make_shared<Service>(m_log, m_sdkVersion, m_options);
}

std::shared_ptr<const VibrationEffect> RecordingVibratorBridge::CreateOneShot(std::int64_t milliseconds,
                                                                              int amplitude) {
    if (!m_options.makesEffects) return nullptr;
    ++m_effectsCreated;
    auto effect = std::make_shared<VibrationEffect>();
    effect->kind = VibrationEffect::Kind::OneShot;
    effect->timings = {milliseconds};
    effect->amplitudes = {amplitude};
    return effect;
}

std::shared_ptr<const VibrationEffect> RecordingVibratorBridge::CreateWaveform(
    const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat) {
    if (!m_options.makesEffects) return nullptr;
    ++m_effectsCreated;
    auto effect = std::make_shared<VibrationEffect>();
    effect->kind = VibrationEffect::Kind::Waveform;
    effect->timings = timings;
    effect->amplitudes = amplitudes;
    effect->repeat = repeat;
    return effect;
}
