/*
 * Plays voices on SDL_mixer channels, where entry i of m_channels describes mixer channel i. Play
 * gets a decoded and, if needed, repitched chunk from the cache, claims a free channel and records
 * the voice there; the other calls find the channel again by voice id. Update must run regularly,
 * because it clears finished voices and frees chunks whose clips are gone.
 */
#include "engine/backends/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/log/Log.h"

namespace Engine {

namespace {
constexpr int kMaxChannels = 256;
// Cache key of the chunk as decoded: pitch 1.0 in hundredths.
constexpr int kUnpitched = 100;

int PitchKey(float pitch) {
    // Rounding to hundredths bounds the number of cached variants: 1.004 gives 100 and shares the
    // unpitched chunk, 1.25 gives 125. Pitches of 0 or below become key 1.
    return std::max(1, static_cast<int>(std::lround(pitch * 100.0f)));
}

// Sets the audio driver hint for the duration of opening the device only, so the choice does not
// leak into later opens.
class DriverHint {
public:
    explicit DriverHint(const std::string& driver) : m_active(!driver.empty()) {
        if (!m_active) return;
        // Copied into a string because SDL may free the old value when the hint is set again.
        if (const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER)) m_previous = old;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    ~DriverHint() {
        if (!m_active) return;
        if (m_previous) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, m_previous->c_str(), SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
    }
    DriverHint(const DriverHint&) = delete;
    DriverHint& operator=(const DriverHint&) = delete;

private:
    bool m_active;
    std::optional<std::string> m_previous;
};
}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Create(const Options& options) {
    {
        DriverHint hint(options.driver);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
            return nullptr;
        }
    }
    // Not fatal: without OGG support the mixer can still play other formats.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("Audio: OGG decoding unavailable (") + Mix_GetError() + ")");
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) < 0) {
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); sound is off");
        // Undoes the steps that succeeded, since no backend object exists yet to do it in its
        // destructor.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->m_open = true;
    // The device may have opened with a different format than requested, and Repitch needs the
    // real one.
    Mix_QuerySpec(&backend->m_frequency, &backend->m_format, &backend->m_deviceChannels);
    const int channels = std::clamp(options.channels, 1, kMaxChannels);
    // Sized by what the mixer reports it allocated, to keep the two channel lists in step.
    backend->m_channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(channels)));
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!m_open) return;
    // Halted first so the mixer no longer reads the chunks that are about to be freed.
    Mix_HaltChannel(-1);
    m_channels.clear();
    m_chunks.clear();  // chunks go before the device does
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixerAudioBackend::ChunkPtr SdlMixerAudioBackend::Decode(const AudioClip& clip) {
    const std::vector<std::uint8_t> bytes = clip.FileBytes();
    // The stream reads straight from bytes without copying, so the vector must live until the load
    // returns. The 1 below makes the loader close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ChunkPtr chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    if (!chunk) Log::Warning("Audio: cannot decode '" + clip.Name() + "': " + Mix_GetError());
    return chunk;
}

SdlMixerAudioBackend::ChunkPtr SdlMixerAudioBackend::Repitch(const Mix_Chunk& source, float pitch) {
    // Playing faster is the same as claiming the samples were recorded at a higher rate.
    SDL_AudioCVT cvt;
    // At 44100 Hz, pitch 1.5 claims 66150 Hz. Converting that back to 44100 leaves two thirds of
    // the samples, which play 1.5 times as fast and as high.
    const int claimedRate = std::max(1, static_cast<int>(std::lround(m_frequency * pitch)));
    if (SDL_BuildAudioCVT(&cvt, m_format, static_cast<Uint8>(m_deviceChannels), claimedRate, m_format,
                          static_cast<Uint8>(m_deviceChannels), m_frequency) < 0) {
        Log::Warning(std::string("Audio: cannot change pitch: ") + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and can need len_mult times the source size while it works.
    const std::size_t capacity = static_cast<std::size_t>(source.alen) * std::max(cvt.len_mult, 1);
    auto* buffer = static_cast<Uint8*>(SDL_malloc(capacity));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!buffer || !chunk) {
        SDL_free(buffer);
        SDL_free(chunk);
        return nullptr;
    }
    std::memcpy(buffer, source.abuf, source.alen);
    cvt.buf = buffer;
    cvt.len = static_cast<int>(source.alen);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    // Mix_FreeChunk releases both with SDL_free because the chunk says it owns its buffer.
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : source.alen;
    chunk->volume = MIX_MAX_VOLUME;
    return ChunkPtr(chunk);
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    auto find = [&](int key) -> CachedChunk* {
        auto it = m_chunks.find({clip->Id(), key});
        return it == m_chunks.end() ? nullptr : &it->second;
    };
    // Each pitched variant is made from the unpitched chunk, so a clip's file is decoded once
    // however many pitches it is played at.
    CachedChunk* base = find(kUnpitched);
    if (!base)
        base = &m_chunks.emplace(std::pair{clip->Id(), kUnpitched}, CachedChunk{clip, Decode(*clip)})
                    .first->second;
    const int key = PitchKey(pitch);
    if (key == kUnpitched || !base->chunk) return base->chunk.get();  // a failed decode stays cached as null
    CachedChunk* pitched = find(key);
    if (!pitched) {
        // Repitched by the rounded key rather than the raw pitch, so the result suits every
        // request that shares the key: 1.249 and 1.252 both get 1.25.
        pitched =
            &m_chunks
                 .emplace(std::pair{clip->Id(), key}, CachedChunk{clip, Repitch(*base->chunk, key / 100.0f)})
                 .first->second;
    }
    return pitched->chunk.get();
}

bool SdlMixerAudioBackend::Grow() {
    const int current = static_cast<int>(m_channels.size());
    if (current >= kMaxChannels) return false;
    // Doubles up to the cap, for example 100 to 200 to 256. Channels already playing keep their
    // numbers.
    const int allocated = Mix_AllocateChannels(std::min(current * 2, kMaxChannels));
    m_channels.resize(static_cast<std::size_t>(allocated));
    return allocated > current;
}

bool SdlMixerAudioBackend::Play(VoiceId id, const VoiceRequest& request) {
    if (!request.clip) return false;
    Mix_Chunk* chunk = ChunkFor(request.clip, request.pitch);
    if (!chunk) return false;

    // Picks the channel first so its volume is right before the first sample is mixed.
    auto freeChannel = [&]() -> int {
        for (std::size_t i = 0; i < m_channels.size(); ++i) {
            if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        }
        return -1;
    };
    int ch = freeChannel();
    // The pool grows only when all channels are busy, and the search then finds one of the new
    // ones.
    if (ch < 0 && Grow()) ch = freeChannel();
    if (ch < 0) {
        Log::Warning("Audio: every channel is busy; '" + request.clip->Name() + "' is dropped");
        return false;
    }
    Channel& slot = m_channels[static_cast<std::size_t>(ch)];
    // May replace a finished voice that Update has not cleared yet. Holding the clip here keeps
    // its cached chunk from being freed while it sounds.
    slot = Channel{id, request.volume, request.muted, request.clip};
    ApplyVolume(ch);
    if (Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play '" + request.clip->Name() + "': " + Mix_GetError());
        slot = Channel{};
        return false;
    }
    if (m_paused) Mix_Pause(ch);  // starting a channel unpauses it
    return true;
}

// A search of the few channels, rather than a map from voice to channel: starting a sound then
// allocates nothing.
int SdlMixerAudioBackend::ChannelOf(VoiceId id) const {
    // Id 0 marks an empty slot, so searching for it would wrongly match a free channel.
    if (!id) return -1;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].voice == id) return static_cast<int>(i);
    }
    return -1;
}

void SdlMixerAudioBackend::Stop(VoiceId id) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m_channels[static_cast<std::size_t>(ch)] = Channel{};
}

void SdlMixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    for (auto& c : m_channels) c = Channel{};
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId id) const {
    const int ch = ChannelOf(id);
    // A finished voice keeps its slot until the next Update, so the mixer is asked as well. A
    // paused channel still counts as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerAudioBackend::ApplyVolume(int channel) {
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    // Volume 0.5 under a master of 0.5 gives 0.5 * 0.5 * 128 = 32.
    const int volume =
        c.muted ? 0 : static_cast<int>(std::lround(c.volume * m_masterVolume * MIX_MAX_VOLUME));
    Mix_Volume(channel, std::clamp(volume, 0, MIX_MAX_VOLUME));
}

void SdlMixerAudioBackend::SetVolume(VoiceId id, float volume, bool muted) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    m_channels[static_cast<std::size_t>(ch)].volume = volume;
    m_channels[static_cast<std::size_t>(ch)].muted = muted;
    ApplyVolume(ch);
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < m_channels.size(); ++i) ApplyVolume(static_cast<int>(i));
}

void SdlMixerAudioBackend::SetPaused(bool paused) {
    // Remembered so that Play can pause channels started in the meantime.
    m_paused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioBackend::Update(float) {
    // Finished voices let go of their clips; chunks of clips nobody holds any more are freed.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        if (c.voice && !Mix_Playing(static_cast<int>(i))) c = Channel{};
    }
    // Runs after the slots are cleared, so a clip held only by a finished voice expires and loses
    // its chunks in the same call.
    std::erase_if(m_chunks, [](const auto& entry) { return entry.second.clip.expired(); });
}

}  // namespace Engine
