/*
 * Draws a RenderFrame with OpenGL ES 3, one instanced draw call per batch. Render goes through the
 * frame's lists from back to front (backdrop, opaque, transparent, UI, above the UI), sets depth
 * and blending for each, and leaves the batches to DrawList. Meshes and textures are uploaded when
 * first drawn, cached by Id, and uploaded again when their Version changes. Per-instance data goes
 * through four buffers that all meshes share, refilled before the draw that reads them.
 * Construction, drawing and destruction all need the GL context current on the calling thread.
 */
#include "engine/backends/gl/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/GlShaders.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

// Copies `bytes` into a stream buffer, growing it (to twice the need) only when it is too small.
void Stream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The old contents are not kept when the buffer grows. The buffer keeps its name, so vertex
    // arrays that point at it stay valid. With room for 512 bytes, a request for 640 reallocates
    // to 1280.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A shader that fails to compile is logged and still returned; linking it then fails and is logged
// by Build, and nothing is thrown.
unsigned Compile(GLenum type, const char* source) {
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Shader did not compile: ") + log);
    }
    return shader;
}

// First of four locations, 9 to 12. Before them come the vertex data at 0 to 2, the instance
// matrix at 3 to 6, the UV transform at 7 and the colour at 8. Upload, DrawList and the vertex
// shader must agree on these numbers.
constexpr int kCornerAttribute = 9;

// The interleaved layout of a mesh's vertex buffer: 32 bytes, with the position at 0, the normal
// at 12 and the UV at 24.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}  // namespace

GlRenderBackend::GlRenderBackend() {
    m_lit = Build(GlShaders::kLitFragment);
    m_unlit = Build(GlShaders::kUnlitFragment);
    glGenBuffers(1, &m_instanceBuffer);
    glGenBuffers(1, &m_uvBuffer);
    glGenBuffers(1, &m_colorBuffer);
    glGenBuffers(1, &m_cornerBuffer);
    // One white pixel, bound for materials without a texture, so that the sampler has something to
    // read.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. This texture has none and would count as
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &m_whiteTexture);
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteBuffers(1, &m_uvBuffer);
    glDeleteBuffers(1, &m_colorBuffer);
    glDeleteBuffers(1, &m_cornerBuffer);
    glDeleteProgram(m_lit.id);
    glDeleteProgram(m_unlit.id);
}

// Links the shared mesh vertex shader with the given fragment shader and looks up the uniforms
// once, so that drawing needs no lookups by name.
GlRenderBackend::Program GlRenderBackend::Build(const char* fragment) {
    Program p;
    unsigned vs = Compile(GL_VERTEX_SHADER, GlShaders::kMeshVertex);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    int ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::Error(std::string("Shader program did not link: ") + log);
    }
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // A uniform that the program does not use gives -1, which the glUniform calls ignore. DrawList
    // can therefore set the same values for both programs.
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.view = loc("uView");
    p.projection = loc("uProjection");
    p.color = loc("uColor");
    p.baseMap = loc("uBaseMap");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.lightIntensity = loc("uLightIntensity");
    p.ambient = loc("uAmbient");
    p.cameraPos = loc("uCameraPos");
    p.wrap = loc("uWrap");
    p.gloss = loc("uGloss");
    p.specular = loc("uSpecular");
    p.rim = loc("uRim");
    return p;
}

// Any name other than "Lit" is drawn unlit.
const GlRenderBackend::Program& GlRenderBackend::ProgramFor(const std::string& shader) {
    return shader == "Lit" ? m_lit : m_unlit;
}

GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const Mesh& mesh) {
    // Creates an empty entry the first time a mesh is seen; its zero vao then leads to the
    // creation of the GL objects below.
    GpuMesh& g = m_meshes[mesh.Id()];
    // The usual path: an unchanged mesh costs a lookup and no GL calls.
    if (g.vao && g.version == mesh.Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        // Normals and UVs may be shorter than the positions or missing. Those vertices get a
        // normal along -Z and a UV of zero instead of a read past the array.
        glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 0, -1);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    // The vertex array must be bound first, because it records the attribute setup and the index
    // buffer that follow. Each glVertexAttribPointer also captures the array buffer bound at that
    // moment, which is why the buffers are bound in turn.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // The instance matrices come from the shared instance buffer, one mat4 per instance.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // A mat4 takes four locations, one per column: column 2 is location 5 and starts 32 bytes into
    // each 64-byte matrix. A divisor of 1 moves on once per instance instead of once per vertex.
    for (int col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(3 + col);
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<std::size_t>(col)));
        glVertexAttribDivisor(3 + col, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_uvBuffer);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(7, 1);
    // Enabled per batch: only batches that give colours read them.
    glBindBuffer(GL_ARRAY_BUFFER, m_colorBuffer);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(8, 1);
    // Four corner colours per instance, also enabled per batch.
    glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
    // Each instance has its four colours side by side, 64 bytes in all, so corner 2 is read at
    // location 11 from offset 32.
    for (int corner = 0; corner < 4; ++corner) {
        glVertexAttribPointer(kCornerAttribute + corner, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(glm::vec4),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<std::size_t>(corner)));
        glVertexAttribDivisor(kCornerAttribute + corner, 1);
    }
    // Unbound so that a later index buffer binding cannot change this mesh's array.
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.version = mesh.Version();
    return g;
}

// Gives the GL texture for a Texture, uploading it if needed. An upload binds to the active
// texture unit while a cache hit binds nothing, so the caller does its own binding.
unsigned GlRenderBackend::TextureFor(const TexturePtr& texture) {
    if (!texture) return m_whiteTexture;
    GpuTexture& g = m_textures[texture->Id()];
    if (g.id && g.version == texture->Version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    // Wrapping and filters are set along with the pixels, so a change to them reaches GL with the
    // next Version.
    const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture->Mipmaps()) {
        // Built from the level uploaded above, so it has to come after glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    g.version = texture->Version();
    return g.id;
}

// Draws the first count batches in the order given, with the depth and blend state that Render has
// set. The count is passed separately from the vector's size and must not exceed it.
void GlRenderBackend::DrawList(const std::vector<DrawBatch>& batches, std::size_t count,
                               const RenderFrame& frame, const glm::mat4& view, const glm::mat4& projection,
                               RenderStats& stats) {
    for (std::size_t i = 0; i < count; ++i) {
        const DrawBatch& b = batches[i];
        // A batch with nothing to draw is skipped before any state changes and is not counted in
        // the stats.
        if (!b.mesh || !b.material || b.instances.empty() || b.mesh->indices.empty()) continue;
        const Material& mat = *b.material;
        const Program& p = ProgramFor(mat.Shader());
        glUseProgram(p.id);
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform4fv(p.color, 1, glm::value_ptr(mat.Color()));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(frame.lightDirection));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(frame.lightColor));
        glUniform1f(p.lightIntensity, frame.lightIntensity);
        glUniform3fv(p.ambient, 1, glm::value_ptr(frame.ambientColor));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(frame.cameraPosition));
        glUniform1f(p.wrap, mat.GetFloat("_Wrap", 0.5f));
        glUniform1f(p.gloss, mat.GetFloat("_Gloss", 24.0f));
        glUniform1f(p.specular, mat.GetFloat("_Specular", 0.35f));
        glUniform1f(p.rim, mat.GetFloat("_Rim", 0.12f));
        // Unit 0 is made active before TextureFor runs, since an upload there binds to the active
        // unit. The sampler is then pointed at the same unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat.MainTexture()));
        glUniform1i(p.baseMap, 0);

        // Culling and winding are set for each batch, because the batch before may have left other
        // values.
        if (mat.DoubleSided()) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // Seen through our camera a front face winds clockwise on screen; a mirrored instance
        // winds the other way.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);

        // Has to come before glBindVertexArray below, since a fresh upload ends with no vertex
        // array bound.
        GpuMesh& g = Upload(*b.mesh);
        const std::size_t n = b.instances.size();
        Stream(m_instanceBuffer, m_instanceCapacity, b.instances.data(), n * sizeof(glm::mat4));
        // Unlike the colours below, UV transforms have no constant to fall back on, so a batch has
        // to give one per instance.
        Stream(m_uvBuffer, m_uvCapacity, b.uvTransforms.data(), b.uvTransforms.size() * sizeof(glm::vec4));
        glBindVertexArray(g.vao);
        // Colours are used only when there is one for each instance; with fewer, the draw would
        // read past them, so the batch is drawn with white. Whether an attribute is enabled is
        // stored in the vertex array, so this must follow its binding, and both cases must set it
        // because the mesh may be drawn again by another batch.
        if (b.colors.size() >= n) {
            Stream(m_colorBuffer, m_colorCapacity, b.colors.data(), n * sizeof(glm::vec4));
            glEnableVertexAttribArray(8);
        } else {
            // A disabled attribute reads this constant for every instance.
            glDisableVertexAttribArray(8);
            glVertexAttrib4f(8, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        // Three instances need twelve corner colours; with fewer, all the corners are white.
        const bool corners = b.cornerColors.size() >= 4 * n;
        if (corners) {
            Stream(m_cornerBuffer, m_cornerCapacity, b.cornerColors.data(), 4 * n * sizeof(glm::vec4));
        }
        for (int corner = 0; corner < 4; ++corner) {
            if (corners) {
                glEnableVertexAttribArray(kCornerAttribute + corner);
            } else {
                glDisableVertexAttribArray(kCornerAttribute + corner);
                glVertexAttrib4f(kCornerAttribute + corner, 1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instances.size());
        // Three indices make a triangle: 36 indices drawn for 10 instances add 120.
        stats.triangles += g.indexCount / 3 * static_cast<int>(b.instances.size());
    }
    glBindVertexArray(0);
}

// Draws into whichever framebuffer is bound, which lets RenderToTexture reuse it. The stats are
// added to and not reset here.
void GlRenderBackend::Render(const RenderFrame& frame, RenderStats& stats) {
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.backdropCount > 0) {
        // Behind everything: no depth written or tested, blended over the background colour.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawList(frame.backdrop, frame.backdropCount, frame, frame.backdropView, frame.backdropProjection,
                 stats);
        glDepthMask(GL_TRUE);
    }
    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        // With less-or-equal, a surface at the same depth as an earlier one is drawn over it
        // instead of being rejected.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawList(frame.opaque, frame.opaqueCount, frame, frame.view, frame.projection, stats);

        // Transparent batches are tested against the opaque depth but write none, so they do not
        // hide one another. How they blend depends on their order in the list, and they must come
        // after the opaque ones.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawList(frame.transparent, frame.transparentCount, frame, frame.view, frame.projection, stats);
        glDepthMask(GL_TRUE);
    }
    if (frame.uiCount > 0) {
        // The UI lies on top in the order it was given: no depth, blending on, no culling.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawList(frame.ui, frame.uiCount, frame, frame.uiView, frame.uiProjection, stats);
    }
    if (frame.hasCamera && frame.aboveUiCount > 0) {
        // Over the UI, sorted among themselves by a depth buffer of their own.
        glDepthMask(GL_TRUE);
        // Drops the scene's depth and keeps its colours, so nothing drawn earlier can hide these
        // batches.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawList(frame.aboveUi, frame.aboveUiCount, frame, frame.view, frame.projection, stats);
    }
    // Leaves blending off and depth testing on, whichever of the passes above ran.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Renders the frame into a temporary framebuffer and copies the result into a new Texture. Gives
// nullptr for an empty size or when the framebuffer is not complete.
TexturePtr GlRenderBackend::RenderToTexture(const RenderFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return nullptr;
    GLint previous = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    // Saved because Render sets the viewport and the drawing below needs another framebuffer; both
    // are put back before returning.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);

    unsigned fbo = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, buffers);
    // The first renderbuffer holds colour and the second depth, which the passes need for testing.
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frame.width, frame.height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frame.width, frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

    TexturePtr texture;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Local, so an off-screen picture does not add to the caller's numbers.
        RenderStats stats;
        Render(frame, stats);
        // GL's rows run bottom to top, as a Texture keeps them.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(frame.width) *
                                         static_cast<std::size_t>(frame.height) * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits until the draws above are done, so the renderbuffers can be deleted afterwards.
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        texture = std::make_shared<Texture>(frame.width, frame.height, std::move(pixels), "RenderTexture");
    } else {
        Log::Error("Off-screen framebuffer of " + std::to_string(frame.width) + "x" +
                   std::to_string(frame.height) + " is not complete");
    }
    // Reached on success and failure alike, so the caller's framebuffer and viewport come back and
    // the temporary objects are freed in both cases.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &fbo);
    return texture;
}

// Blocks until the GPU has finished all the commands given so far.
void GlRenderBackend::WaitForFrame() const {
    glFinish();
}

// Reads the lower left width by height pixels of the bound framebuffer and flips them, giving the
// top-to-bottom rows that WritePng takes.
std::vector<std::uint8_t> GlRenderBackend::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    // With a height of 3, output row 0 comes from row 2, row 1 stays in place and row 2 comes from
    // row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    topDown.data() + static_cast<std::size_t>(y) * row);
    }
    return topDown;
}

}  // namespace Engine
