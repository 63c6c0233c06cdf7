#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class MeshRenderer;
class Camera;
class Light;

// Gathers every enabled mesh renderer into instanced batches once per frame (Late phase, after
// the end-of-frame waits) and hands the frame to the backend. Headless (counting) by default.
// With the renderer detached (the headless game) the frame hook does no rendering work at all: no
// gather, no batch sources (so no UI meshes and no shadow masks); Gather() still works on request.
class Camera;

class RenderSystem final : public RuntimeModule {
public:
    static constexpr int kHookOrder = 100;

    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    static RenderSystem& Get() { return Runtime::Current().Module<RenderSystem>(); }

    // Attaches the backend (none: the counting headless one).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *m_backend; }
    // Nothing will draw the frames: the frame hook skips them until a backend is set again.
    void DetachRenderer() { m_attached = false; }
    // Draws again through the backend it has.
    void AttachRenderer() { m_attached = true; }
    bool HasRenderer() const { return m_attached; }

    const RenderStats& LastStats() const { return m_stats; }
    const RenderFrame& LastFrame() const { return m_frame; }
    int RendererCount() const { return static_cast<int>(m_renderers.size()); }

    // Gathers and renders now (the frame hook calls this).
    void RenderNow();
    // Only gathers; for tests and tools that read the frame.
    void Gather();

    // Kept current by MeshRenderer's enable and disable steps.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void SetLight(Light& light) { m_light = Handle<Light>(light); }

    // Batches that do not come from mesh renderers (particles): each source runs at the end of
    // every gather, in the order added, and appends with RenderFrame::AddBatch. Both passes are
    // then put in render-queue order again (stable, so equal queues keep the renderers first).
    // A source must not add or remove sources while it runs.
    int AddBatchSource(std::function<void(RenderFrame&)> source);
    void RemoveBatchSource(int id);

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        // The draw order sorts by these, not by address, so it is the same on every run.
        std::uint64_t meshId;
        std::uint64_t materialId;
        bool mirrored;
        bool transparent;
        int queue;
        MeshRenderer* renderer;
        // Its transform's cached world matrix: nothing moves while a gather runs.
        const glm::mat4* matrix;
    };

    void GatherAboveUi();
    void GatherBackdrop(const Camera& camera);

    Runtime& m_runtime;
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<MeshRenderer*> m_renderers;  // each removes itself before it is deleted
    std::vector<Item> m_items;               // this frame's, in renderer order
    std::vector<MeshRenderer*> m_aboveUi;    // this frame's renderers drawn over the UI
    std::vector<std::uint32_t> m_order;      // m_items indices in draw order, kept for the next frame
    // This frame's renderers of one mesh and material, in draw order; kept to size spare batches.
    struct Group {
        bool transparent;
        bool bothStates;  // some mirrored, some not
        std::size_t size;
    };
    std::vector<Group> m_groups;
    RenderFrame m_frame;
    RenderStats m_stats;
    struct BatchSource {
        int id;
        std::function<void(RenderFrame&)> fn;
    };

    Handle<Light> m_light;
    // The backdrop's quad and its material, made on first use; the material is copied for a
    // picture and kept while the camera shows that picture.
    MeshPtr m_backdropQuad;
    MaterialPtr m_backdropMaterial;
    MaterialPtr m_backdropPictureMaterial;
    std::vector<BatchSource> m_sources;
    int m_nextSourceId = 1;
    int m_hook = 0;
    bool m_attached = true;
};

}  // namespace Engine
