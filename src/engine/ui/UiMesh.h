#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

struct UiVertex {
    glm::vec3 position{0.0f};  // in the graphic's RectTransform space, canvas units
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// One textured quad of a graphic. Corners run bottom-left, top-left, top-right, bottom-right.
// The UI pass draws each quad as an instance of one shared unit quad, so a quad is drawn as the
// parallelogram spanned from its bottom-left corner by its top-left and bottom-right corners, with
// UVs from its bottom-left to its top-right corner and its four corner colours blended across it.
struct UiQuad {
    std::array<UiVertex, 4> corners;
    // Drawn with this texture instead of the graphic's own (a text line); null for the graphic's.
    TexturePtr texture;
};

// The geometry a graphic draws, rebuilt on demand; mesh modifiers may edit it in place.
struct UiMesh {
    std::vector<UiQuad> quads;

    void Clear() { quads.clear(); }
    int QuadCount() const { return static_cast<int>(quads.size()); }

    // An axis-aligned quad from min to max, UVs from uvMin to uvMax.
    UiQuad& AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                    TexturePtr texture = nullptr) {
        UiQuad& q = quads.emplace_back();
        q.corners[0] = {{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, color};
        q.corners[1] = {{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color};
        q.corners[2] = {{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, color};
        q.corners[3] = {{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color};
        q.texture = std::move(texture);
        return q;
    }

    template <class F>
    void ForEachVertex(F&& fn) {
        for (UiQuad& q : quads) {
            for (UiVertex& v : q.corners) fn(v);
        }
    }
};

}  // namespace Engine
