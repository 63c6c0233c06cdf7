#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

// Writes RGBA8 pixels, rows top to bottom, as a PNG file (through SDL_image, which the engine
// links anyway). Returns false (and logs) on failure.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace Engine
