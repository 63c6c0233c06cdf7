#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Plays nothing and remembers everything: tests ask it what was played and what still sounds.
// A voice sounds until its clip's length (divided by the pitch) has passed in frame time;
// looping voices sound until stopped.
class HeadlessAudioBackend final : public AudioBackend {
public:
    // One entry per started sound, as it was asked for.
    struct PlayRecord {
        std::string clip;
        bool oneShot = false;
        float volume = 1.0f;
        bool muted = false;
        bool loop = false;
        float pitch = 1.0f;
        std::string source;
    };
    // A sound that is still playing, with its current settings.
    struct Voice {
        VoiceId id = 0;
        PlayRecord request;
        double elapsed = 0;  // seconds played
        double length = 0;   // seconds until it ends, at its pitch
    };

    bool Play(VoiceId id, const VoiceRequest& request) override;
    void Stop(VoiceId id) override;
    void StopAll() override;
    bool IsPlaying(VoiceId id) const override;
    void SetVolume(VoiceId id, float volume, bool muted) override;
    void SetMasterVolume(float volume) override { m_masterVolume = volume; }
    void SetPaused(bool paused) override { m_paused = paused; }
    void Update(float unscaledDeltaSeconds) override;

    // A headless game plays for as long as it runs, so the record is bounded: once it holds this
    // many plays the older half is dropped.
    static constexpr std::size_t kMaxPlayed = 4096;

    // Room for the whole record and a crowd of voices up front: a play then never allocates, so
    // measurements of the game's frames see only the game.
    HeadlessAudioBackend() {
        m_played.reserve(kMaxPlayed);
        m_voices.reserve(kReservedVoices);
    }

    const std::vector<PlayRecord>& Played() const { return m_played; }
    void ClearPlayed() { m_played.clear(); }
    const std::vector<Voice>& Voices() const { return m_voices; }
    const Voice* FindVoice(VoiceId id) const;
    float MasterVolume() const { return m_masterVolume; }
    bool Paused() const { return m_paused; }

private:
    static constexpr std::size_t kReservedVoices = 64;

    std::vector<PlayRecord> m_played;
    std::vector<Voice> m_voices;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
};

}  // namespace Engine
