#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace Engine {

// Draws a gathered frame with OpenGL ES 3.0 on the current context: one instanced draw call per
// batch, opaque first, then transparent. Meshes and textures are uploaded on first use and again
// when their version changes. Needs a current GL ES 3 context for its whole life.
class GlRenderBackend final : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void Render(const RenderFrame& frame, RenderStats& stats) override;
    // Through an off-screen framebuffer with its own depth buffer; the bound framebuffer and
    // viewport are restored afterwards.
    TexturePtr RenderToTexture(const RenderFrame& frame) override;

    // RGBA rows top to bottom, of the frame just drawn.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    // Waits until the GL has drawn everything asked of it. Off-screen nothing presents a frame, so a
    // loop that never waits lets the driver queue its frames without bound.
    void WaitForFrame() const;

private:
    struct Program {
        unsigned id = 0;
        int view = -1, projection = -1, color = -1, baseMap = -1, lightDir = -1, lightColor = -1,
            lightIntensity = -1, ambient = -1, cameraPos = -1, wrap = -1, gloss = -1, specular = -1, rim = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };

    const Program& ProgramFor(const std::string& shader);
    Program Build(const char* fragment);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureFor(const TexturePtr& texture);
    void DrawList(const std::vector<DrawBatch>& batches, std::size_t count, const RenderFrame& frame,
                  const glm::mat4& view, const glm::mat4& projection, RenderStats& stats);

    Program m_lit;
    Program m_unlit;
    unsigned m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    unsigned m_uvBuffer = 0;
    std::size_t m_uvCapacity = 0;
    unsigned m_colorBuffer = 0;
    std::size_t m_colorCapacity = 0;
    unsigned m_cornerBuffer = 0;
    std::size_t m_cornerCapacity = 0;
    unsigned m_whiteTexture = 0;
    std::unordered_map<std::uint64_t, GpuMesh> m_meshes;
    std::unordered_map<std::uint64_t, GpuTexture> m_textures;
};

}  // namespace Engine
