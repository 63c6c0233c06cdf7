#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// RGBA8 pixels kept on the CPU, rows bottom to top (GL order). A renderer uploads a texture on
// first use and again whenever its version changes.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    // PNG (or anything SDL_image reads); nullptr and a warning naming the file when it fails.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // Writes the pixels as a PNG file; false (and an error naming the file) when it cannot.
    bool SavePng(const std::filesystem::path& path) const;
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Name() const { return m_name; }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& MutablePixels() {
        ++m_version;
        return m_pixels;
    }

    bool Mipmaps() const { return m_mipmaps; }
    void SetMipmaps(bool on) { m_mipmaps = on; }
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool on) { m_repeat = on; }

    std::uint64_t Id() const { return m_id; }
    std::uint32_t Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    std::string m_name;
    bool m_mipmaps = true;
    bool m_repeat = false;
    std::uint64_t m_id;
    std::uint32_t m_version = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
