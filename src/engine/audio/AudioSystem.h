#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace Engine {

class HeadlessAudioBackend;

// Owns the audio backend and hands out voice ids; AudioSource talks to the backend through it.
// Headless until the app installs a device backend. Voices advance in the Input phase with the
// frame's unscaled time, so time scale never stretches or pauses a sound.
class AudioSystem final : public RuntimeModule {
public:
    static constexpr int kHookOrder = 100;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    static AudioSystem& Get() { return Runtime::Current().Module<AudioSystem>(); }

    // Stops everything on the old backend; voices started there read as not playing.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_backend; }
    // The backend when it is the headless one (tests), else nullptr.
    HeadlessAudioBackend* Headless();

    // 0 when the backend refused.
    VoiceId Play(const VoiceRequest& request);
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume, bool muted);

    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);

private:
    Runtime& m_runtime;
    std::unique_ptr<AudioBackend> m_backend;
    VoiceId m_nextVoice = 1;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
    int m_hook = 0;
};

}  // namespace Engine
