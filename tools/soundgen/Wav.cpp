/*
 * Builds the complete WAV file in memory, a 44-byte header followed by the samples, and then puts
 * it on disk in one write and a rename.
 */
#include "Wav.h"

#include <fstream>
#include <system_error>

namespace SoundGen {

namespace {

// Emits the lowest byte first whatever the byte order of the machine: 22050 (0x5622) is written as
// 22 56.
void PutLe(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Copies exactly four characters without the terminator, so shorter names need padding, as in "fmt
// ".
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The size counts everything after this field: 100 samples give 200 data bytes, 236 here and a
    // file of 244.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per sample, then bits per sample. All three follow from mono
    // 16-bit and must change together.
    PutLe(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);

    // Written aside and renamed, so a failed run never leaves a half-written clip behind.
    std::filesystem::path temp = path;
    // Staying in the same folder lets the rename swap the file in without copying between drives.
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // Replaces an existing clip of that name. The error code form reports failure through the
    // return value instead of throwing.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace SoundGen
