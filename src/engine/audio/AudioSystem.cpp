/*
 * Hands out voice ids and passes calls on to the current backend, which is headless until
 * SetBackend installs another and is never null. A hook in the Input phase drives the backend's
 * Update. Master volume and pause are remembered here as well, so a new backend can be brought to
 * the same state.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/HeadlessAudioBackend.h"

namespace Engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : m_runtime(runtime), m_backend(std::make_unique<HeadlessAudioBackend>()) {
    m_hook = m_runtime.AddPhaseHook(
        FramePhase::Input, [this] { m_backend->Update(m_runtime.GetTime().unscaledDeltaTime); }, kHookOrder);
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it is removed before the members go away.
    m_runtime.RemovePhaseHook(m_hook);
    m_backend->StopAll();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
    // Voices do not carry over. m_nextVoice keeps counting, so an id from the old backend cannot
    // match a new voice.
    m_backend->StopAll();
    m_backend = std::move(backend);
    m_backend->SetMasterVolume(m_masterVolume);
    m_backend->SetPaused(m_paused);
}

HeadlessAudioBackend* AudioSystem::Headless() {
    return dynamic_cast<HeadlessAudioBackend*>(m_backend.get());
}

VoiceId AudioSystem::Play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    // The id is used up even when the backend refuses the sound.
    const VoiceId id = m_nextVoice++;
    return m_backend->Play(id, request) ? id : 0;
}

void AudioSystem::Stop(VoiceId id) {
    // 0 is ignored, so a source can pass its main id without checking it.
    if (id) m_backend->Stop(id);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    return id && m_backend->IsPlaying(id);
}

void AudioSystem::SetVolume(VoiceId id, float volume, bool muted) {
    if (id) m_backend->SetVolume(id, std::clamp(volume, 0.0f, 1.0f), muted);
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->SetMasterVolume(m_masterVolume);
}

void AudioSystem::SetPaused(bool paused) {
    m_paused = paused;
    m_backend->SetPaused(paused);
}

}  // namespace Engine
