/*
 * Remembers which voices a source has started and forwards play, stop and volume changes for them
 * to the runtime's AudioSystem. Start builds the request for main clip and one-shots alike, and
 * the ids it returns are kept in m_main and m_oneShots, with 0 for no voice. Playing goes through
 * Module, while the other calls use FindModule and cope with a null result. Finished one-shots are
 * weeded out when another is played or volumes are pushed, so the list can hold stale ids in
 * between.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {

VoiceId AudioSource::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool oneShot) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource '" + Name() + "': cannot play while disabled or inactive");
        return 0;
    }
    VoiceRequest request;
    request.clip = clip;
    // A one-shot's product can exceed 1: volume 0.8 with scale 2 arrives as 1.6 and plays at 1.
    request.volume = std::clamp(volume, 0.0f, 1.0f);
    request.muted = m_mute;
    request.loop = loop;
    request.pitch = m_pitch;
    request.oneShot = oneShot;
    request.sourceName = Name();
    return GetRuntime().Module<AudioSystem>().Play(request);
}

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("AudioSource '" + Name() + "': no clip to play");
        return;
    }
    // Stopped first, or the old voice would play on with no id left to reach it. When Start
    // refuses, m_main becomes 0.
    if (m_main) GetRuntime().Module<AudioSystem>().Stop(m_main);
    m_main = Start(m_clip, m_volume, m_loop, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource '" + Name() + "': PlayOneShot without a clip");
        return;
    }
    ForgetFinishedOneShots();
    // Room for a fast row of overlapping pops at once, so the list does not grow while they play.
    if (m_oneShots.capacity() == 0) m_oneShots.reserve(kReservedOneShots);
    const float scale = std::max(volumeScale, 0.0f);
    // The scale is stored with the id so PushVolumes can work out the product again when the
    // source's volume changes. A sound that failed to start is not stored.
    if (VoiceId id = Start(clip, m_volume * scale, false, true)) m_oneShots.push_back({id, scale});
}

void AudioSource::Stop() {
    if (!m_main && m_oneShots.empty()) return;
    // The system may already be gone while the runtime tears down, and then nothing plays.
    if (auto* audio = GetRuntime().FindModule<AudioSystem>()) {
        audio->Stop(m_main);
        for (const auto& s : m_oneShots) audio->Stop(s.id);
    }
    m_main = 0;
    m_oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    auto* audio = GetRuntime().FindModule<AudioSystem>();
    return audio && audio->IsPlaying(m_main);
}

int AudioSource::PlayingOneShotCount() const {
    auto* audio = GetRuntime().FindModule<AudioSystem>();
    if (!audio) return 0;
    // The list may still hold finished voices, so each id is checked instead of returning the
    // list's size.
    return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                          [&](const OneShot& s) { return audio->IsPlaying(s.id); }));
}

void AudioSource::ForgetFinishedOneShots() {
    auto* audio = GetRuntime().FindModule<AudioSystem>();
    if (!audio) {
        m_oneShots.clear();
        return;
    }
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !audio->IsPlaying(s.id); });
}

void AudioSource::PushVolumes() {
    auto* audio = GetRuntime().FindModule<AudioSystem>();
    if (!audio) return;
    ForgetFinishedOneShots();
    audio->SetVolume(m_main, m_volume, m_mute);
    for (const auto& s : m_oneShots) audio->SetVolume(s.id, m_volume * s.scale, m_mute);
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    PushVolumes();
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    PushVolumes();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, 0.25f, 4.0f);
}

void AudioSource::OnEnabled() {
    // Testing the clip here lets a source without one be enabled without the warning Play would
    // log.
    if (m_playOnEnable && m_clip) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

}  // namespace Engine
