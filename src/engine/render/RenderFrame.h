#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

// Copies of one mesh drawn with one material: one instanced draw call.
struct DrawBatch {
    MeshPtr mesh;
    MaterialPtr material;
    // True when the instances' matrices mirror space (negative determinant): the winding flips.
    bool mirrored = false;
    std::vector<glm::mat4> instances;
    std::vector<glm::vec4> uvTransforms;  // one per instance: UV scale (xy) and offset (zw)
    // One per instance, multiplied into the material's colour; left empty, every instance is white.
    std::vector<glm::vec4> colors;
    // Four per instance, at the mesh's UV corners (0,0), (0,1), (1,1), (1,0), blended bilinearly by
    // each vertex's UV and multiplied in with `colors`: a UI quad's own corner colours. Left empty,
    // every corner is white.
    std::vector<glm::vec4> cornerColors;
};

// Everything a backend needs to draw one frame, gathered by the RenderSystem.
struct RenderFrame {
    int width = 0;
    int height = 0;
    glm::vec4 clearColor{0.96f, 0.93f, 0.88f, 1.0f};
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.3f, -0.5f, 0.8f};  // the direction light travels
    glm::vec3 lightColor{1.0f};
    float lightIntensity = 1.0f;
    glm::vec3 ambientColor{0.42f, 0.44f, 0.5f};
    // The camera's backdrop, drawn first over the cleared screen, without depth, through its own
    // view and projection (pixels with the origin at the bottom-left).
    std::vector<DrawBatch> backdrop;
    std::size_t backdropCount = 0;
    glm::mat4 backdropView{1.0f};
    glm::mat4 backdropProjection{1.0f};
    std::vector<DrawBatch> opaque;       // sorted by render queue, then material, then mesh
    std::vector<DrawBatch> transparent;  // drawn after the opaque pass, in render-queue order
    std::size_t opaqueCount = 0;         // batches in use (vectors keep their capacity)
    std::size_t transparentCount = 0;
    // Screen-space pass drawn last, in batch order, without depth, through its own view and
    // projection (by default pixels with the origin at the bottom-left).
    std::vector<DrawBatch> ui;
    std::size_t uiCount = 0;
    glm::mat4 uiView{1.0f};
    glm::mat4 uiProjection{1.0f};
    // World objects drawn over the UI with the scene's view and projection, on a cleared depth
    // buffer, blended (renderers marked DrawnAboveUi), in the order given.
    std::vector<DrawBatch> aboveUi;
    std::size_t aboveUiCount = 0;

    // The next batch of a pass, reusing a batch left from earlier frames: its lists are emptied but
    // keep their storage, so a steady frame allocates nothing.
    DrawBatch& AddBatch(bool transparentPass) {
        return AddTo(transparentPass ? transparent : opaque,
                     transparentPass ? transparentCount : opaqueCount);
    }
    DrawBatch& AddUiBatch() { return AddTo(ui, uiCount); }
    DrawBatch& AddBackdropBatch() { return AddTo(backdrop, backdropCount); }
    DrawBatch& AddAboveUiBatch() { return AddTo(aboveUi, aboveUiCount); }

    // As above, for a batch of up to `room` instances. Of the batches not in use, the smallest that
    // already has the room takes this place: a batch shifted along the list (one appeared in front
    // of it) finds storage that fits instead of growing again. Only when none fits does storage
    // grow, at once to `room`.
    DrawBatch& AddBatch(bool transparentPass, std::size_t room) {
        std::vector<DrawBatch>& list = transparentPass ? transparent : opaque;
        std::size_t& count = transparentPass ? transparentCount : opaqueCount;
        MakeRoomAt(list, count, room);
        return AddTo(list, count);
    }

    // Sets aside a batch not in use with room for `room` instances, for a batch expected in a later
    // frame (a mesh drawn unmirrored only will soon have mirrored copies too). The first `claimed`
    // batches past those in use are already set aside; call once the frame's batches are added.
    void KeepSpare(bool transparentPass, std::size_t room, std::size_t& claimed) {
        std::vector<DrawBatch>& list = transparentPass ? transparent : opaque;
        const std::size_t count = transparentPass ? transparentCount : opaqueCount;
        MakeRoomAt(list, count + claimed++, room);
    }

private:
    static std::size_t Room(const DrawBatch& b) {
        return b.instances.capacity() < b.uvTransforms.capacity() ? b.instances.capacity()
                                                                  : b.uvTransforms.capacity();
    }

    // Puts at `at` the smallest batch from `at` on with room for `room` instances, or gives the one
    // there that room. Taking the smallest that fits, in whatever order the batches come, fits them
    // all whenever the storage kept can.
    static void MakeRoomAt(std::vector<DrawBatch>& list, std::size_t at, std::size_t room) {
        // A steady frame finds its batch already in place with just the room.
        if (at < list.size() && Room(list[at]) == room) return;
        std::size_t best = list.size();
        for (std::size_t i = at; i < list.size(); ++i) {
            const std::size_t r = Room(list[i]);
            if (r >= room && (best == list.size() || r < Room(list[best]))) best = i;
        }
        if (best != list.size()) {
            if (best != at) std::swap(list[at], list[best]);
            return;
        }
        if (at == list.size()) list.emplace_back();
        list[at].instances.reserve(room);
        list[at].uvTransforms.reserve(room);
    }

    static DrawBatch& AddTo(std::vector<DrawBatch>& list, std::size_t& count) {
        if (count == list.size()) list.emplace_back();
        DrawBatch& b = list[count++];
        b.mirrored = false;
        b.instances.clear();
        b.uvTransforms.clear();
        b.colors.clear();
        b.cornerColors.clear();
        return b;
    }
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
    double cpuMilliseconds = 0;  // time spent gathering and submitting the frame
};

// Draws a gathered frame. The headless backend only counts; the GL backend draws.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame, RenderStats& stats) = 0;
    // Draws the frame into a texture of its size instead of the screen, leaving the screen as it
    // was. Null where the backend draws no pixels (headless).
    virtual TexturePtr RenderToTexture(const RenderFrame& frame) {
        (void)frame;
        return nullptr;
    }
};

// Counts what would be drawn: one call per batch.
class HeadlessRenderBackend final : public RenderBackend {
public:
    void Render(const RenderFrame& frame, RenderStats& stats) override;
};

}  // namespace Engine
