/*
 * Renders two particles and a plain mesh through the GL backend into an off-screen 64 by 96
 * window, then checks colours in the pixels read back. The window is opened before the backend is
 * made, and the backend, screen size and camera are in place before the single step that draws the
 * frame. The particles are written directly instead of emitted, so their places and colours are
 * known exactly.
 */
#include <gtest/gtest.h>

#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;

struct Rgb {
    int r, g, b;
};

// Reads one pixel from packed rows of four bytes per pixel, dropping the fourth. With w = 64, x =
// 15 and row 40 the index is (40 * 64 + 15) * 4 = 10300.
Rgb At(const std::vector<std::uint8_t>& px, int w, int x, int yFromTop) {
    std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

Particle At(glm::vec3 position, glm::vec4 color) {
    Particle p;
    p.position = position;
    p.color = color;
    p.remainingLifetime = p.startLifetime = 10.0f;
    return p;
}

// Off-screen on the CPU rasteriser, like the backend's own tests.
TEST(ParticleGlTest, EachDotTakesItsOwnColourAndPlainBatchesStayWhite) {
    Runtime rt;
    SdlWindow window(SdlWindow::Options{.width = 64, .height = 96, .offscreen = true});
    ASSERT_TRUE(window.Ok()) << window.Error();
    auto backend = std::make_unique<GlRenderBackend>();
    // Ownership moves to the render system below, so this pointer is kept to reach ReadPixels.
    GlRenderBackend* gl = backend.get();
    RenderSystem::Get().SetBackend(std::move(backend));
    Screen::Get().SetSize(64, 96);
    rt.CreateGameObject("Main Camera").AddComponent<Camera>().SetBackgroundColor({0, 0, 1, 1});

    ParticleSystem::Settings s;
    s.playOnEnable = false;
    auto& ps = rt.CreateGameObject("fx").AddComponent<ParticleSystem>(s);
    const Particle dots[] = {At({-0.6f, 0.3f, 3}, {1, 0, 0, 1}), At({0.6f, 0.3f, 3}, {0, 1, 0, 1})};
    ps.SetParticles(dots);
    // The same quad mesh drawn after the particles, with no colours of its own.
    auto plain = std::make_shared<Material>("Unlit");
    plain->SetTransparent(true);
    plain->SetRenderQueue(10);
    auto& below = rt.CreateGameObject("below");
    below.GetTransform().SetLocalPosition({0, -0.8f, 3});
    below.AddComponent<MeshRenderer>(ParticleRenderer::Get().QuadMesh(), plain);

    rt.Step(0.016f);
    auto px = gl->ReadPixels(64, 96);
    // At z = 3 the screen is 2.31 units across: x = -0.6 lands near column 15, +0.6 near 48.
    Rgb red = At(px, 64, 15, 40), green = At(px, 64, 48, 40);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_LT(red.b, 40);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    // Eleven columns and eleven rows from the dot's centre near (15, 40), about 15.6 pixels along
    // the diagonal.
    Rgb corner = At(px, 64, 26, 29);  // inside the red quad, outside its round dot
    EXPECT_GT(corner.b, 200) << "the dot is round and soft, not a square";
    Rgb white = At(px, 64, 32, 69);
    EXPECT_GT(white.r, 230);
    EXPECT_GT(white.g, 230);
    EXPECT_GT(white.b, 230);
    // Clears the backend while the window is still in scope.
    RenderSystem::Get().SetBackend(nullptr);
}

}  // namespace
