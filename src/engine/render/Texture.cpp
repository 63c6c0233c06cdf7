/*
 * Moves RGBA8 pixels between image files and the bottom-up rows a texture keeps. Loading converts
 * the decoded image to one byte order and flips its rows; saving flips them back before the PNG
 * writer gets them. Loaded images and one-pixel solid colours both go through the constructor,
 * which settles the buffer size and takes the next id.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/assets/PngWriter.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextTextureId{1};
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_width(width),
      m_height(height),
      m_pixels(std::move(rgba)),
      m_name(std::move(name)),
      m_id(g_nextTextureId++) {
    // A short buffer is padded with zeros and a long one cut: 12 bytes given for a 2 x 2 texture
    // become 16, which leaves the top right pixel transparent black.
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u, 0);
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Warning("Texture could not be loaded: " + path.string() + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // the pixel buffer uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("Texture could not be converted: " + path.string());
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    SDL_LockSurface(rgba);
    // Image rows run top to bottom; textures keep GL's bottom-up order.
    for (int y = 0; y < h; ++y) {
        // Surface rows may end in padding, so the source advances by pitch while only w * 4 bytes
        // are copied. With h = 3, y = 0 lands in row 2.
        const auto* src =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4u,
                    src, static_cast<std::size_t>(w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(w, h, std::move(pixels), path.filename().string());
}

bool Texture::SavePng(const std::filesystem::path& path) const {
    // Files run top to bottom.
    const std::size_t row = static_cast<std::size_t>(m_width) * 4u;
    std::vector<std::uint8_t> topDown(m_pixels.size());
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                    m_pixels.data() + static_cast<std::size_t>(m_height - 1 - y) * row, row);
    }
    return WritePng(path, m_width, m_height, topDown);
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a}, "solid");
    // A single pixel has no smaller levels to build.
    t->SetMipmaps(false);
    return t;
}

}  // namespace Engine
