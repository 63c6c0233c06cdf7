/*
 * Play writes to two lists, a bounded history of requests and the voices still sounding. Update
 * ages the voices and drops the finished ones, while Stop and StopAll remove voices and leave the
 * history alone.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

namespace Engine {

namespace {
// Frame times summed as floats fall a hair short of the clip's length.
constexpr double kEndTolerance = 1e-6;
}  // namespace

bool HeadlessAudioBackend::Play(VoiceId id, const VoiceRequest& request) {
    if (!request.clip) return false;
    PlayRecord record{request.clip->Name(), request.oneShot, request.volume,    request.muted,
                      request.loop,         request.pitch,   request.sourceName};
    // At 4096 entries the oldest 2048 go first, so the push below stays within the reserved
    // capacity.
    if (m_played.size() >= kMaxPlayed)
        m_played.erase(m_played.begin(), m_played.begin() + static_cast<std::ptrdiff_t>(kMaxPlayed / 2));
    // Copied here, because the next push moves the record into the voice.
    m_played.push_back(record);
    // Keeps the divisor positive: a 2 s clip lasts 1 s at pitch 2, and 200 s at pitch 0 or below.
    const double pitch = std::max(request.pitch, 0.01f);
    m_voices.push_back({id, std::move(record), 0.0, request.clip->Duration() / pitch});
    return true;
}

void HeadlessAudioBackend::Stop(VoiceId id) {
    std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void HeadlessAudioBackend::StopAll() {
    m_voices.clear();
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::FindVoice(VoiceId id) const {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == m_voices.end() ? nullptr : &*it;
}

bool HeadlessAudioBackend::IsPlaying(VoiceId id) const {
    return FindVoice(id) != nullptr;
}

void HeadlessAudioBackend::SetVolume(VoiceId id, float volume, bool muted) {
    for (auto& v : m_voices) {
        if (v.id != id) continue;
        v.request.volume = volume;
        v.request.muted = muted;
    }
}

void HeadlessAudioBackend::Update(float unscaledDeltaSeconds) {
    if (m_paused) return;
    for (auto& v : m_voices) v.elapsed += unscaledDeltaSeconds;
    std::erase_if(m_voices,
                  [](const Voice& v) { return !v.request.loop && v.elapsed + kEndTolerance >= v.length; });
}

}  // namespace Engine
