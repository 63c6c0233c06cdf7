/*
 * Builds small WAV and Ogg byte streams by hand and checks what AudioClip makes of them. The Put
 * helpers append fields to a byte vector, and MakeWav, PutOggPage and VorbisIdHeader combine them
 * into files whose sizes and offsets are known exactly. Tests then load the bytes from memory or
 * through a temporary folder. They check format conversion, clip length, the warnings for damaged
 * input, and that generated samples survive a trip through WAV bytes.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {

using Engine::AudioClip;
using Bytes = std::vector<std::uint8_t>;

// Appends the low bytes of v, lowest first: PutLe(out, 0x0102, 2) adds 02 then 01. Higher bytes
// are dropped silently, so the caller picks a width that fits.
void PutLe(Bytes& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Leaves out the terminating zero, since chunk tags are exactly four bytes and an extra one would
// shift each later field.
void PutText(Bytes& out, const char* s) {
    out.insert(out.end(), s, s + std::char_traits<char>::length(s));
}

// A canonical WAV: fmt chunk, then data. Format 1 is integer PCM, 3 is float.
Bytes MakeWav(int format, int channels, int rate, int bits, const Bytes& data) {
    Bytes out;
    PutText(out, "RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data header make 36, plus the audio.
    PutLe(out, 36 + data.size(), 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, format, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    // Bytes per second, then bytes per frame. For 8000 Hz mono at 16 bits these are 16000 and 2.
    PutLe(out, rate * channels * bits / 8, 4);
    PutLe(out, channels * bits / 8, 2);
    PutLe(out, bits, 2);
    PutText(out, "data");
    PutLe(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// One Ogg page holding one whole packet (no CRC: only lengths are read from these streams).
void PutOggPage(Bytes& out, std::int64_t granule, std::uint32_t serial, const Bytes& packet) {
    PutText(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // flags
    PutLe(out, static_cast<std::uint64_t>(granule), 8);
    PutLe(out, serial, 4);
    PutLe(out, 0, 4);  // sequence
    PutLe(out, 0, 4);  // checksum
    // Ogg writes a packet's length as a run of 255s closed by a smaller value, so 300 becomes 255,
    // 45 and exact multiples of 255 need a final 0. The count of these values is a single byte,
    // which limits a packet here to 65024 bytes.
    std::size_t left = packet.size();
    Bytes lacing;
    while (left >= 255) lacing.push_back(255), left -= 255;
    lacing.push_back(static_cast<std::uint8_t>(left));
    out.push_back(static_cast<std::uint8_t>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), packet.begin(), packet.end());
}

// Packs the first packet of a Vorbis stream, 30 bytes in all. The channel count and rate are the
// parts that the tests vary.
Bytes VorbisIdHeader(int channels, int rate) {
    Bytes p{1};
    PutText(p, "vorbis");
    PutLe(p, 0, 4);
    p.push_back(static_cast<std::uint8_t>(channels));
    PutLe(p, rate, 4);
    for (int i = 0; i < 3; ++i) PutLe(p, 0, 4);  // bitrates
    p.push_back(0xB8);
    p.push_back(1);
    return p;
}

class AudioClipFiles : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder, which
    // TearDown deletes with its contents.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("popfold-audioclip-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        auto path = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller gets the path to load.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(AudioClipFiles, LoadsPcmWavAsSixteenBitSamples) {
    Bytes pcm16;
    const std::int16_t samples[] = {0, 1000, -1000, 32767, -32768};
    // Going through the unsigned type keeps the two's complement bits: -1000 becomes 0xFC18 and is
    // stored as 18 FC.
    for (std::int16_t s : samples) PutLe(pcm16, static_cast<std::uint16_t>(s), 2);
    auto clip = AudioClip::Load(Write("blip.wav", MakeWav(1, 1, 8000, 16, pcm16)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "blip");
    EXPECT_EQ(clip->GetEncoding(), AudioClip::Encoding::Pcm16);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Samples(), std::vector<std::int16_t>(std::begin(samples), std::end(samples)));
    EXPECT_DOUBLE_EQ(clip->Duration(), 5.0 / 8000);
}

TEST_F(AudioClipFiles, OtherSampleFormatsAreConverted) {
    struct Case {
        const char* name;
        int format, channels, bits;
        Bytes data;
        std::int64_t frames;
        int firstSampleSign;  // of the first converted sample
    };
    Bytes floats;
    for (float f : {0.5f, -0.5f, 0.25f, -0.25f}) {
        std::uint32_t u;
        // Copies the float's bits into an integer so that PutLe can write them in file order.
        std::memcpy(&u, &f, 4);
        PutLe(floats, u, 4);
    }
    // 8-bit WAV samples are unsigned with silence at 128, so 255 is positive, and six bytes in
    // stereo are 3 frames. In the 24-bit case the bytes 0, 0, 0x80 form 0x800000, the most
    // negative value, and six bytes are 2 frames.
    const Case cases[] = {
        {"8-bit stereo", 1, 2, 8, Bytes{255, 0, 255, 0, 128, 128}, 3, +1},
        {"float mono", 3, 1, 32, floats, 4, +1},
        {"24-bit mono", 1, 1, 24, Bytes{0, 0, 0x80, 0, 0, 0x40}, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromMemory(MakeWav(c.format, c.channels, 22050, c.bits, c.data), c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(c.frames * c.channels));
        EXPECT_EQ(clip->Samples()[0] > 0 ? 1 : -1, c.firstSampleSign);
    }
}

TEST_F(AudioClipFiles, MissingOrBrokenFilesWarnWithTheirName) {
    Engine::LogCapture log;
    const auto missing = dir / "nothere.wav";
    EXPECT_EQ(AudioClip::Load(missing), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, missing.string()));

    struct Case {
        const char* file;
        Bytes bytes;
    };
    Bytes truncatedWav = MakeWav(1, 1, 8000, 16, Bytes(100));
    // Thirty bytes end inside the body of the format chunk, which runs from offset 20 to 36.
    truncatedWav.resize(30);
    // A lone identification page at position 0 has no audio after it, so there is nothing to play.
    Bytes headersOnly;
    PutOggPage(headersOnly, 0, 9, VorbisIdHeader(1, 44100));
    const Case cases[] = {
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"short.wav", truncatedWav},
        {"silent.ogg", headersOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log.Clear();
        const auto path = Write(c.file, c.bytes);
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, path.string()));
    }
}

// A cut-off file must not play as a shorter or silent sound: whatever is missing, it is an error.
TEST_F(AudioClipFiles, ATruncatedWavIsAnErrorNotSilence) {
    const Bytes whole = MakeWav(1, 1, 8000, 16, Bytes(1000, 7));
    auto cut = [&](std::size_t size) {
        return Bytes(whole.begin(), whole.begin() + static_cast<long>(size));
    };
    Bytes noFormat = whole;
    // Bytes 12 to 36 are the whole format chunk, an 8-byte header and a 16-byte body. Removing
    // them puts the data chunk straight after WAVE.
    noFormat.erase(noFormat.begin() + 12, noFormat.begin() + 36);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    };
    // The cut points follow the layout: 12 bytes end the RIFF header, 20 end the format chunk's
    // own header, and 44 end the data header. The complete file is 1044 bytes.
    const Case cases[] = {
        {"mid-audio", cut(whole.size() - 1),
         "truncated: the data chunk declares 1000 bytes, the file holds 999"},
        {"after the data header", cut(44), "truncated: the data chunk declares 1000 bytes, the file holds 0"},
        {"inside the format chunk", cut(20), "truncated inside a chunk"},
        {"before any chunk", cut(12), "truncated: no format chunk"},
        {"empty data", MakeWav(1, 1, 8000, 16, Bytes()), "it holds no audio"},
        {"data before format", noFormat, "the data chunk comes before the format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory(c.bytes, "pop.wav"), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("cannot load 'pop.wav': ") + c.why));
    }
    // The uncut bytes must load, which shows that the failures above come from the damage. 1000
    // bytes of 16-bit mono are 500 frames.
    auto clip = AudioClip::FromMemory(whole, "pop.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 500);
}

TEST_F(AudioClipFiles, OggKeepsItsBytesAndTakesItsLengthFromTheLastPage) {
    Bytes ogg;
    PutOggPage(ogg, 0, 5, VorbisIdHeader(2, 48000));
    PutOggPage(ogg, 24000, 5, Bytes(300, 0x11));
    PutOggPage(ogg, 999999, 6, Bytes(10, 0x22));  // another stream's page is not this one's length
    PutOggPage(ogg, 72000, 5, Bytes(20, 0x33));
    auto clip = AudioClip::Load(Write("theme.ogg", ogg));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetEncoding(), AudioClip::Encoding::Ogg);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 48000);
    // The last page of stream 5 ends at sample 72000, and 72000 / 48000 is 1.5 s. Using the
    // earlier page would give 0.5 s.
    EXPECT_DOUBLE_EQ(clip->Duration(), 1.5);
    EXPECT_EQ(clip->FileBytes(), ogg);
    EXPECT_TRUE(clip->Samples().empty());
}

TEST(AudioClipTest, GeneratedSamplesRoundTripThroughWavBytes) {
    std::vector<std::int16_t> tone;
    // A repeating ramp from -10000 to 9000, so both signs are covered without overflow. 441
    // samples at 44100 Hz last 0.01 s.
    for (int i = 0; i < 441; ++i) tone.push_back(static_cast<std::int16_t>((i % 20) * 1000 - 10000));
    auto clip = AudioClip::FromSamples(tone, 44100, "tone");
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.01);
    auto again = AudioClip::FromMemory(clip->FileBytes(), "again");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Samples(), tone);
    EXPECT_EQ(again->SampleRate(), 44100);
    // Equal samples do not make equal clips: the reloaded one has its own id.
    EXPECT_NE(again->Id(), clip->Id());
}

}  // namespace
