#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

namespace Skingen {

constexpr int kIconSize = 192;

// A small round-cornered pop-it of three by three bubbles wearing the skin, lit as in play.
Engine::TexturePtr PopItIcon(Engine::RenderBackend& backend, const Engine::TexturePtr& skin);
// A round-cornered swatch of the table surface.
Engine::TexturePtr TableIcon(Engine::RenderBackend& backend, const Engine::TexturePtr& surface);

}  // namespace Skingen
