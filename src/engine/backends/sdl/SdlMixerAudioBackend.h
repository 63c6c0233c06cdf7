#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine {

// Mixes voices on SDL_mixer channels: 44.1 kHz stereo. Each clip is decoded and converted to the
// device format once (per pitch it is played at) and kept while the clip lives; every voice gets
// a free channel, and the channel count grows when a burst of one-shots needs more.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    struct Options {
        // An SDL audio driver to use instead of the platform default ("dummy" needs no device).
        std::string driver;
        int frequency = 44100;
        int chunkSize = 1024;  // frames per mix: latency against CPU
        int channels = 32;     // mixing channels to start with
    };

    // nullptr and a warning when no audio device can be opened; the app then stays headless.
    static std::unique_ptr<SdlMixerAudioBackend> Create(const Options& options);
    static std::unique_ptr<SdlMixerAudioBackend> Create() { return Create(Options{}); }
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool Play(VoiceId id, const VoiceRequest& request) override;
    void Stop(VoiceId id) override;
    void StopAll() override;
    bool IsPlaying(VoiceId id) const override;
    void SetVolume(VoiceId id, float volume, bool muted) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    void Update(float unscaledDeltaSeconds) override;

    int ChannelCount() const { return static_cast<int>(m_channels.size()); }
    std::size_t CachedChunkCount() const { return m_chunks.size(); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        ChunkPtr chunk;
    };
    struct Channel {
        VoiceId voice = 0;
        float volume = 1.0f;
        bool muted = false;
        std::shared_ptr<AudioClip> clip;  // keeps the chunk's clip cached while it sounds
    };

    SdlMixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);
    ChunkPtr Decode(const AudioClip& clip);
    ChunkPtr Repitch(const Mix_Chunk& chunk, float pitch);
    int ChannelOf(VoiceId id) const;
    void ApplyVolume(int channel);
    bool Grow();

    int m_frequency = 0;
    std::uint16_t m_format = 0;
    int m_deviceChannels = 0;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
    std::vector<Channel> m_channels;
    // By clip id and pitch in hundredths; 100 is the clip as it is.
    std::map<std::pair<std::uint64_t, int>, CachedChunk> m_chunks;
    bool m_open = false;
};

}  // namespace Engine
