#pragma once

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace Engine {

// A picture for an Image: a texture, the part of it to show and, for sliced drawing, the borders
// that keep their size while the middle stretches. All in texture pixels, origin bottom-left.
struct Sprite {
    TexturePtr texture;
    // x, y, width, height; zero size means the whole texture.
    glm::vec4 rect{0.0f};
    // left, bottom, right, top
    glm::vec4 border{0.0f};
    // Sprite pixels per canvas unit; 1 draws a border of 20 px as 20 canvas units.
    float pixelsPerUnit = 1.0f;

    Sprite() = default;
    explicit Sprite(TexturePtr tex, glm::vec4 subRect = glm::vec4(0.0f), glm::vec4 borders = glm::vec4(0.0f))
        : texture(std::move(tex)), rect(subRect), border(borders) {}

    bool Valid() const { return texture != nullptr; }
    // The shown rectangle in pixels, the whole texture when none was given.
    glm::vec4 PixelRect() const {
        if (rect.z > 0 && rect.w > 0) return rect;
        return texture ? glm::vec4(0, 0, static_cast<float>(texture->Width()),
                                   static_cast<float>(texture->Height()))
                       : glm::vec4(0.0f);
    }
    // Width and height of the shown rectangle in pixels.
    glm::vec2 PixelSize() const {
        const glm::vec4 r = PixelRect();
        return {r.z, r.w};
    }
};

}  // namespace Engine
