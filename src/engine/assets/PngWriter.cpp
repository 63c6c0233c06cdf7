/*
 * Wraps the caller's RGBA bytes in an SDL surface and has SDL_image encode them; failures are
 * logged and returned as false.
 */
#include "engine/assets/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"

namespace Engine {

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // Four bytes per pixel, so 2 by 3 needs 24; surplus bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        Log::Error("WritePng: no pixels to write to " + path.string());
        return false;
    }
    // The surface borrows the pixels without copying, so rgba must stay unchanged until
    // SDL_FreeSurface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Error(std::string("WritePng: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Could not write " + path.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace Engine
