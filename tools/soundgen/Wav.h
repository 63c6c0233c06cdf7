#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace SoundGen {

// Writes 16-bit PCM mono. False (and nothing left behind) when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace SoundGen
