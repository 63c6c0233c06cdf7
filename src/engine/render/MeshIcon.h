#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

namespace Engine {

// A picture of one mesh, for icons (a skin's toy, a table swatch): the mesh turned as asked and
// framed so its bounding sphere fills the square, lit like the scene, on a see-through background.
// Drawn through any backend's RenderToTexture, so an icon looks exactly like the thing in play.
class MeshIcon {
public:
    struct Options {
        int size = 256;  // pixels, square
        // Drawn this many times larger and reduced, for smooth edges where GL gives no multisampling.
        int supersample = 2;
        // The mesh's turn, applied about its bounds' centre; the view looks along +z as the game's does.
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 20.0f;  // narrow, so the picture is nearly flat
        float padding = 0.06f;      // of the half size, left clear around the sphere
        glm::vec4 background{0.0f};
        glm::vec3 lightDirection{0.3f, -0.5f, 0.8f};
        glm::vec3 lightColor{1.0f, 0.97f, 0.92f};
        float lightIntensity = 0.8f;
        glm::vec3 ambientColor{0.36f, 0.37f, 0.42f};
    };

    MeshIcon() = delete;

    // The frame that draws the icon at size x supersample pixels.
    static RenderFrame Frame(const MeshPtr& mesh, const MaterialPtr& material, const Options& options);
    // The icon at options.size: null when the backend draws no pixels or the mesh is empty.
    static TexturePtr Render(RenderBackend& backend, const MeshPtr& mesh, const MaterialPtr& material,
                             const Options& options);
    // Averages factor x factor blocks weighted by alpha, so edges against the clear background keep
    // their colour instead of darkening. Rows keep their order.
    static TexturePtr Reduce(const Texture& big, int factor);
};

}  // namespace Engine
