#include "platform/RecordingVibratorBridge.h"

#include <utility>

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
        m_log->calls.push_back({VibratorCall::Kind::Duration, {milliseconds}, {}, -1});
    }
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        m_log->calls.push_back({VibratorCall::Kind::Pattern, pattern, {}, repeat});
    }
    void Vibrate(const VibrationEffect& effect) override {
        const bool oneShot = effect.kind == VibrationEffect::Kind::OneShot;
        m_log->calls.push_back({oneShot ? VibratorCall::Kind::OneShot : VibratorCall::Kind::Waveform,
                                effect.timings, effect.amplitudes, oneShot ? -1 : effect.repeat});
    }

private:
    std::shared_ptr<CallLog> m_log;
    int m_sdkVersion;
    Options m_options;
};

RecordingVibratorBridge::RecordingVibratorBridge(int sdkVersion, Options options)
    : m_sdkVersion(sdkVersion), m_options(options), m_log(std::make_shared<CallLog>()) {}

std::shared_ptr<VibratorService> RecordingVibratorBridge::GetVibratorService() {
    ++m_serviceLookups;
    if (!m_options.hasService) return nullptr;
    return std::make_shared<Service>(m_log, m_sdkVersion, m_options);
}

std::shared_ptr<const VibrationEffect> RecordingVibratorBridge::CreateOneShot(std::int64_t milliseconds,
                                                                              int amplitude) {
    ++m_effectsCreated;
    auto effect = std::make_shared<VibrationEffect>();
    effect->kind = VibrationEffect::Kind::OneShot;
    effect->timings = {milliseconds};
    effect->amplitudes = {amplitude};
    return effect;
}

std::shared_ptr<const VibrationEffect> RecordingVibratorBridge::CreateWaveform(
    const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat) {
    ++m_effectsCreated;
    auto effect = std::make_shared<VibrationEffect>();
    effect->kind = VibrationEffect::Kind::Waveform;
    effect->timings = timings;
    effect->amplitudes = amplitudes;
    effect->repeat = repeat;
    return effect;
}
