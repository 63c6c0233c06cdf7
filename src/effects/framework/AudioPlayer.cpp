/*
 * Drives one sound source through the play, stop and fade cycle of EffectPlayer. Playing sets the
 * start volume and starts the source; a fade goes through the base Fade, which runs FadeRoutine to
 * move the volume frame by frame. The source is looked up on first need and kept in a handle, and
 * the methods that use it accept an object without one.
 */
#include "effects/framework/AudioPlayer.h"

#include <algorithm>

#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routines.h"
#include "engine/time/Time.h"

namespace Quillmont::Core::Effects {

void AudioPlayer::Read(Engine::JsonReader& reader) {
    if (auto f = reader.Optional("fadeTime")) m_fadeTime = f->Float();
    if (auto f = reader.Optional("fadeRealTime")) m_fadeRealTime = f->Bool();
    if (auto f = reader.Optional("startVolume")) m_startVolume = f->Float();
    if (auto f = reader.Optional("endVolume")) m_endVolume = f->Float();
    if (auto f = reader.Optional("withStop")) m_withStop = f->Bool();
}

Engine::AudioSource* AudioPlayer::AudioSourceComponent() const {
    if (!m_audioSource) m_audioSource = GetComponent<Engine::AudioSource>();
    return m_audioSource.Get();
}

bool AudioPlayer::IsPlaying() const {
    const Engine::AudioSource* source = AudioSourceComponent();
    return source && source->IsPlaying();
}

bool AudioPlayer::IsLooping() const {
    const Engine::AudioSource* source = AudioSourceComponent();
    return source && source->Loop();
}

void AudioPlayer::Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
    EffectPlayer::Play(parent, position, rotation);
    if (Engine::AudioSource* source = AudioSourceComponent()) {
        source->SetVolume(m_startVolume);
        source->Play();
    }
}

void AudioPlayer::Stop() {
    // The fade ends first so that it cannot go on changing the volume; the base Stop comes last
    // because its EndEffect listeners may deactivate the object.
    EndFade();
    if (Engine::AudioSource* source = AudioSourceComponent()) source->Stop();
    EffectPlayer::Stop();
}

void AudioPlayer::Fade() {
    EndFade();
    // Both values overwrite the stored settings and stay changed for later fades of this instance.
    m_withStop = true;
    m_endVolume = 0.0f;
    EffectPlayer::Fade();
}

void AudioPlayer::Fade(float toVolume, bool withStop) {
    EndFade();
    m_endVolume = toVolume;
    m_withStop = withStop;
    EffectPlayer::Fade();
}

Engine::Routine AudioPlayer::FadeRoutine() {
    Engine::AudioSource* source = AudioSourceComponent();
    const float from = source ? source->Volume() : m_endVolume;
    const float to = m_endVolume;
    const float duration = m_fadeTime;
    const bool realTime = m_fadeRealTime;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await Engine::Wait::NextFrame();
        elapsed += realTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
        if (Engine::AudioSource* s = AudioSourceComponent()) {
            // Going from 0.8 to 0.2 over 1.5 seconds, 0.75 seconds in gives 0.8 - 0.6 * 0.5 = 0.5.
            // The clamp keeps a long last frame from overshooting.
            s->SetVolume(from + (to - from) * std::min(elapsed / duration, 1.0f));
        }
    }
    // A fade time of 0 skips the loop, and its division, so the volume jumps here.
    if (Engine::AudioSource* s = AudioSourceComponent()) s->SetVolume(to);
    // Stop also ends the routine that is running this line, so keep it the last statement.
    if (m_withStop) Stop();
}

}  // namespace Quillmont::Core::Effects
