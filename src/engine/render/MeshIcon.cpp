/*
 * Fits a camera to a mesh, has the backend draw it to a texture larger than the icon, and averages
 * that down to icon size. Render drives the sequence: Frame builds a one-instance scene at size
 * times supersample pixels, the backend draws it, and Reduce shrinks the result by the same
 * factor. The frame's hasCamera flag tells Render whether there is anything to draw.
 */
#include "engine/render/MeshIcon.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"

namespace Engine {

RenderFrame MeshIcon::Frame(const MeshPtr& mesh, const MaterialPtr& material, const Options& options) {
    RenderFrame frame;
    const int pixels = std::max(1, options.size) * std::max(1, options.supersample);
    frame.width = frame.height = pixels;
    frame.clearColor = options.background;
    frame.lightDirection = options.lightDirection;
    frame.lightColor = options.lightColor;
    frame.lightIntensity = options.lightIntensity;
    frame.ambientColor = options.ambientColor;
    // Leaves before hasCamera is set, so Render returns null without calling the backend.
    if (!mesh || !material || mesh->indices.empty()) return frame;

    const Bounds& bounds = mesh->GetBounds();
    // The sphere about the bounds' centre through the farthest vertex: it holds the mesh however it
    // is turned, and hugs a round toy closer than the box's corners would.
    float reach = 0.0f;
    for (const glm::vec3& p : mesh->positions) reach = std::max(reach, glm::length(p - bounds.center));
    // The floor keeps a mesh whose vertices all coincide from giving a zero distance and a zero
    // near plane.
    const float radius = std::max(reach, 1e-4f) * (1.0f + options.padding);
    // The sine below needs a half angle above zero, which the clamp ensures. At 60 degrees the
    // half angle is 30, its sine 0.5, and the camera stands two radii away.
    const float halfAngle = glm::radians(std::clamp(options.fieldOfView, 1.0f, 120.0f)) * 0.5f;
    // Far enough that the sphere touches the frame's sides.
    const float distance = radius / std::sin(halfAngle);
    frame.hasCamera = true;
    frame.cameraPosition = {0.0f, 0.0f, -distance};
    frame.view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, distance));
    // At wide angles the camera is closer than 1.5 radii (about 1.15 at 120 degrees), so the near
    // plane falls back to a hundredth of the distance to stay positive.
    frame.projection =
        Camera::Perspective(glm::degrees(2.0f * halfAngle), 1.0f,
                            std::max(distance - radius * 1.5f, distance * 0.01f), distance + radius * 1.5f);

    DrawBatch& batch = frame.AddBatch(material->Transparent());
    batch.mesh = mesh;
    batch.material = material;
    // The translation applies first, so the mesh turns about its bounds' centre and stays inside
    // the fitted sphere.
    const glm::mat4 placed =
        glm::mat4_cast(options.rotation) * glm::translate(glm::mat4(1.0f), -bounds.center);
    batch.mirrored = glm::determinant(glm::mat3(placed)) < 0.0f;
    batch.instances.push_back(placed);
    batch.uvTransforms.emplace_back(1.0f, 1.0f, 0.0f, 0.0f);
    return frame;
}

TexturePtr MeshIcon::Render(RenderBackend& backend, const MeshPtr& mesh, const MaterialPtr& material,
                            const Options& options) {
    const RenderFrame frame = Frame(mesh, material, options);
    if (!frame.hasCamera) return nullptr;
    TexturePtr big = backend.RenderToTexture(frame);
    if (!big) return nullptr;
    TexturePtr icon = options.supersample > 1 ? Reduce(*big, options.supersample) : big;
    return icon;
}

TexturePtr MeshIcon::Reduce(const Texture& big, int factor) {
    factor = std::max(1, factor);
    const int w = big.Width() / factor, h = big.Height() / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    const std::vector<std::uint8_t>& in = big.Pixels();
    const float samples = static_cast<float>(factor * factor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const std::size_t i =
                        (static_cast<std::size_t>(y * factor + sy) * static_cast<std::size_t>(big.Width()) +
                         static_cast<std::size_t>(x * factor + sx)) *
                        4u;
                    // Colour is weighted by alpha so clear pixels don't tint the edges. With
                    // factor 2, one opaque pixel of red 200 and three clear ones give red 200 and
                    // alpha 255 / 4, rounded to 64.
                    const float alpha = in[i + 3];
                    r += in[i] * alpha, g += in[i + 1] * alpha, b += in[i + 2] * alpha, a += alpha;
                }
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)) *
                                   4u];
            // A fully clear block would divide by zero; its colour stays at the zeros the vector
            // was filled with.
            if (a > 0.0f) {
                o[0] = static_cast<std::uint8_t>(std::lround(r / a));
                o[1] = static_cast<std::uint8_t>(std::lround(g / a));
                o[2] = static_cast<std::uint8_t>(std::lround(b / a));
            }
            o[3] = static_cast<std::uint8_t>(std::lround(a / samples));
        }
    }
    return std::make_shared<Texture>(w, h, std::move(out), big.Name());
}

}  // namespace Engine
