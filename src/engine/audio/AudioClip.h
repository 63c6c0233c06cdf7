#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound. WAV files and generated sounds are kept as 16-bit PCM (mono or stereo, interleaved);
// OGG files stay encoded, with their length read from the stream, and are decoded by the
// backend that plays them.
class AudioClip {
public:
    enum class Encoding { Pcm16, Ogg };

    // WAV or OGG, told apart by content. nullptr and a warning naming the file when it fails.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // The same from bytes already in memory.
    static std::shared_ptr<AudioClip> FromMemory(std::vector<std::uint8_t> bytes, std::string name);
    // Generated sounds.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> mono, int sampleRate,
                                                  std::string name);

    const std::string& Name() const { return m_name; }
    Encoding GetEncoding() const { return m_encoding; }
    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    // Sample frames (one sample per channel).
    std::int64_t FrameCount() const { return m_frames; }
    // Seconds at normal pitch.
    double Duration() const { return m_sampleRate > 0 ? static_cast<double>(m_frames) / m_sampleRate : 0.0; }

    // Interleaved PCM; empty for encoded clips.
    const std::vector<std::int16_t>& Samples() const { return m_samples; }
    // The file's bytes for encoded clips; empty for PCM ones.
    const std::vector<std::uint8_t>& EncodedData() const { return m_encoded; }
    // A complete WAV file of this clip's PCM, or the encoded bytes: what a decoder can read.
    std::vector<std::uint8_t> FileBytes() const;

    // Unique for the process's lifetime, so caches never mistake a new clip for a freed one.
    std::uint64_t Id() const { return m_id; }

private:
    AudioClip();

    std::string m_name;
    Encoding m_encoding = Encoding::Pcm16;
    int m_sampleRate = 0;
    int m_channels = 1;
    std::int64_t m_frames = 0;
    std::vector<std::int16_t> m_samples;
    std::vector<std::uint8_t> m_encoded;
    std::uint64_t m_id;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
