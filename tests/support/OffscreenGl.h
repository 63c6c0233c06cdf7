#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace TestSupport {

// An off-screen GL ES context on the CPU rasteriser (no display or GPU needed) whose backend
// draws the current runtime's frames. Call Open() from SetUp; the backend is handed back on
// destruction, before the context goes.
class OffscreenGl {
public:
    ~OffscreenGl() {
        if (m_gl) Engine::RenderSystem::Get().SetBackend(nullptr);
    }

    // Opens the context, installs the GL backend and sizes the screen; an assertion fails if the
    // platform has no off-screen GL.
    void Open(int width, int height) {
        m_window = std::make_unique<Engine::SdlWindow>(
            Engine::SdlWindow::Options{.width = width, .height = height, .offscreen = true});
        ASSERT_TRUE(m_window->Ok()) << m_window->Error();
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        m_gl = backend.get();
        Engine::RenderSystem::Get().SetBackend(std::move(backend));
        Engine::Screen::Get().SetSize(width, height);
        m_width = width;
        m_height = height;
    }

    // RGBA rows top to bottom of the frame last drawn.
    std::vector<std::uint8_t> ReadPixels() const { return m_gl->ReadPixels(m_width, m_height); }
    Engine::GlRenderBackend& Backend() const { return *m_gl; }

private:
    std::unique_ptr<Engine::SdlWindow> m_window;
    Engine::GlRenderBackend* m_gl = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace TestSupport
