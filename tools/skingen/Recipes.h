#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace Skingen {

// One skin to write: its asset name (a store key: never renamed) and its texture.
struct Skin {
    std::string name;
    Engine::TexturePtr texture;
};

// The pop-it skins, the start skin first: colour bands along v (the toy's height), flat colour, so
// the silicone shader's light and gloss do the shading.
std::vector<Skin> PopItSkins();
// The table surfaces, the start surface first: calm, low-contrast and tileable.
std::vector<Skin> TableSkins();

}  // namespace Skingen
