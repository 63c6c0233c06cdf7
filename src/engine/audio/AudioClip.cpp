/*
 * Turns WAV or OGG bytes, or generated samples, into clips, and clips back into bytes that a
 * decoder can read. Load reads a file and passes it to FromMemory, which tells the format by its
 * first bytes. An OGG is only measured by ReadOggInfo and kept encoded, while a WAV must pass
 * WavDataProblem before SDL decodes it and converts it to 16-bit. FileBytes goes the other way,
 * building a WAV header around the PCM. Clips take their ids from one shared counter, and a failed
 * load logs a warning and gives nullptr.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/log/Log.h"

namespace Engine {

namespace {

// Atomic, so clips made on different threads still get different ids. Counting starts at 1.
std::atomic<std::uint64_t> g_nextClipId{1};

// Goes from the highest byte down, so the result does not depend on the machine's byte order: 80
// BB 00 00 gives 48000. The caller must have checked that the bytes exist, and more than four
// would not fit.
std::uint32_t ReadLe(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The signed result matters: eight FF bytes become -1, Ogg's mark for a page on which no packet
// ends, and ReadOggInfo skips negative positions.
std::int64_t ReadLe64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}

// Appends the low byte first and drops bits above the requested bytes: 300 written as two bytes is
// 2C 01.
void WriteLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The length is tested before the compare, so a position near the end gives false instead of
// reading past the buffer.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

struct OggInfo {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// Reads the length of the first logical stream of an Ogg file: the granule position of its last
// page counts PCM frames (after Opus's pre-skip). Only the page headers and the first packet are
// parsed; decoding is left to the player.
std::optional<OggInfo> ReadOggInfo(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // The fixed part of a page header. Its last byte, at offset 26, says how many segment lengths
    // follow.
    constexpr std::size_t kPageHeader = 27;
    OggInfo info;
    std::uint32_t serial = 0;
    bool haveHeader = false;
    bool opus = false;
    int preSkip = 0;
    std::int64_t lastGranule = -1;
    std::size_t at = 0;
    while (at + kPageHeader <= bytes.size() && StartsWith(bytes, at, "OggS")) {
        const std::uint8_t* page = bytes.data() + at;
        const int segments = page[26];
        if (at + kPageHeader + segments > bytes.size()) break;
        std::size_t bodySize = 0;
        // The body length is the sum of the segment lengths: 255, 255 and 10 make 520 bytes.
        for (int i = 0; i < segments; ++i) bodySize += page[kPageHeader + i];
        const std::size_t body = at + kPageHeader + segments;
        if (body + bodySize > bytes.size()) break;  // truncated: keep what was complete
        const std::uint32_t pageSerial = ReadLe(page + 14, 4);
        const std::int64_t granule = ReadLe64(page + 6);
        // The first page picks the stream to measure. Later pages with another serial are passed
        // over, so a second stream in the file does not change the length.
        if (!haveHeader) {
            serial = pageSerial;
            // The Vorbis packet has a type byte, six letters and a four-byte version, which puts
            // the channel count at 11 and the rate at 12 to 15, hence the minimum of 16 bytes.
            if (bodySize >= 16 && bytes[body] == 1 && StartsWith(bytes, body + 1, "vorbis")) {
                info.channels = bytes[body + 11];
                info.sampleRate = static_cast<int>(ReadLe(&bytes[body + 12], 4));
            } else if (bodySize >= 19 && StartsWith(bytes, body, "OpusHead")) {
                opus = true;
                info.channels = bytes[body + 9];
                preSkip = static_cast<int>(ReadLe(&bytes[body + 10], 2));
                info.sampleRate = 48000;  // Opus always decodes at 48 kHz
            } else {
                error = "not a Vorbis or Opus stream";
                return std::nullopt;
            }
            haveHeader = true;
        } else if (pageSerial == serial && granule >= 0) {
            // Overwritten by each later page of the stream, so the last complete one decides the
            // length.
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    if (!haveHeader) {
        error = "not an Ogg stream";
        return std::nullopt;
    }
    if (info.sampleRate <= 0 || info.channels <= 0) {
        error = "bad stream header";
        return std::nullopt;
    }
    if (lastGranule <= 0) {
        error = "no audio pages";
        return std::nullopt;
    }
    // An Opus stream ending at 48312 with a pre-skip of 312 has 48000 frames, one second. The
    // clamp covers a pre-skip longer than the stream.
    info.frames = std::max<std::int64_t>(0, lastGranule - (opus ? preSkip : 0));
    return info;
}

// Why a RIFF/WAVE file's chunks do not hold a complete "data" chunk, or empty when they do.
std::string WavDataProblem(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kChunkHeader = 8;
    bool haveFormat = false;
    // Chunks start at 12, after "RIFF", the file size and "WAVE".
    for (std::size_t at = 12; at + kChunkHeader <= bytes.size();) {
        const std::uint32_t size = ReadLe(bytes.data() + at + 4, 4);
        const std::size_t body = at + kChunkHeader;
        const std::size_t left = bytes.size() - body;
        if (StartsWith(bytes, at, "fmt ")) haveFormat = true;
        if (StartsWith(bytes, at, "data")) {
            if (!haveFormat) return "the data chunk comes before the format chunk";
            if (size == 0) return "it holds no audio";
            if (size > left) {
                return "truncated: the data chunk declares " + std::to_string(size) +
                       " bytes, the file holds " + std::to_string(left);
            }
            return {};
        }
        if (size > left) return "truncated inside a chunk before the audio";
        // Size was checked against what is left, so this passes the end by at most the padding
        // byte, and the loop condition then stops. A 5-byte chunk at 12 has its body at 20 and the
        // next chunk at 26.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return haveFormat ? "truncated: no data chunk" : "truncated: no format chunk";
}

}  // namespace

AudioClip::AudioClip() : m_id(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> mono, int sampleRate,
                                                  std::string name) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    // At least 1, so that a length in seconds can be worked out by division.
    clip->m_sampleRate = std::max(sampleRate, 1);
    clip->m_channels = 1;
    // Counted before the samples are moved away on the next line.
    clip->m_frames = static_cast<std::int64_t>(mono.size());
    clip->m_samples = std::move(mono);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Log::Warning("AudioClip: cannot load '" + name + "': " + why);
        return nullptr;
    };
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    // Copied, not moved, because the fail lambda still refers to name for its warning.
    clip->m_name = name;

    if (StartsWith(bytes, 0, "OggS")) {
        std::string error;
        auto info = ReadOggInfo(bytes, error);
        if (!info) return fail(error);
        clip->m_encoding = Encoding::Ogg;
        clip->m_sampleRate = info->sampleRate;
        clip->m_channels = info->channels;
        clip->m_frames = info->frames;
        clip->m_encoded = std::move(bytes);
        return clip;
    }
    if (!StartsWith(bytes, 0, "RIFF") || !StartsWith(bytes, 8, "WAVE")) return fail("not a WAV or OGG file");
    // SDL quietly plays what is there of a cut-off file; a truncated sound is an error instead.
    if (std::string problem = WavDataProblem(bytes); !problem.empty()) return fail(problem);

    // SDL's reader covers integer, float and ADPCM WAVs; the result is converted to 16-bit.
    SDL_AudioSpec wavFormat{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the reader itself, also when loading fails.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &raw, &rawLength)) return fail(SDL_GetError());
    // Frees SDL's buffer on each return below, including the failing ones.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);

    // Mono stays mono and anything wider becomes stereo. The rate is the same on both sides of the
    // conversion, so the pitch and length are kept.
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, channels,
                          wavFormat.freq) < 0) {
        return fail(SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
    // input.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(rawLength) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), raw, rawLength);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(rawLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
    // len_cvt is only filled in by a conversion; without one the data is still rawLength bytes.
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : rawLength;

    clip->m_sampleRate = wavFormat.freq;
    clip->m_channels = channels;
    clip->m_samples.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(clip->m_samples.data(), work.data(), clip->m_samples.size() * sizeof(std::int16_t));
    // Samples are interleaved: 96000 of them in stereo are 48000 frames.
    clip->m_frames = static_cast<std::int64_t>(clip->m_samples.size()) / channels;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("AudioClip: cannot open '" + path.string() + "'");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = FromMemory(std::move(bytes), path.string());
    // The full path served as the name while loading, so that a warning shows it; a loaded clip
    // keeps just the stem, "hit" for "sounds/hit.wav".
    if (clip) clip->m_name = path.stem().string();
    return clip;
}

std::vector<std::uint8_t> AudioClip::FileBytes() const {
    if (m_encoding != Encoding::Pcm16) return m_encoded;
    const auto dataBytes = static_cast<std::uint32_t>(m_samples.size() * sizeof(std::int16_t));
    const auto channels = static_cast<std::uint32_t>(m_channels);
    std::vector<std::uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 before the samples.
    out.reserve(44 + dataBytes);
    // Copies exactly four characters, so a tag must have that length; "fmt " needs its space.
    auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    WriteLe(out, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);  // PCM
    WriteLe(out, channels, 2);
    WriteLe(out, static_cast<std::uint32_t>(m_sampleRate), 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    WriteLe(out, static_cast<std::uint32_t>(m_sampleRate) * channels * 2, 4);
    WriteLe(out, channels * 2, 2);
    WriteLe(out, 16, 2);
    text("data");
    WriteLe(out, dataBytes, 4);
    for (std::int16_t s : m_samples) WriteLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace Engine
