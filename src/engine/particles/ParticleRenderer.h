#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class ParticleSystem;

// Draws every enabled world-space particle system (not under a canvas: the UI pass draws those)
// through the RenderSystem: one instanced batch
// per system, a camera-facing quad per live particle with its size, rotation and colour. Systems
// are handed over back to front by their distance along the camera's view, so overlapping
// transparent effects blend in order; particles within a system are drawn oldest first.
class ParticleRenderer final : public RuntimeModule {
public:
    explicit ParticleRenderer(Runtime& runtime);
    ~ParticleRenderer() override;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    static ParticleRenderer& Get() { return Runtime::Current().Module<ParticleRenderer>(); }

    // Unlit, transparent, with a soft round white dot; tinted by each particle's colour.
    const MaterialPtr& DefaultMaterial() const { return m_defaultMaterial; }
    // The unit quad every particle is drawn with, facing -z.
    const MeshPtr& QuadMesh() const { return m_quad; }

    // Kept current by ParticleSystem's enable and disable steps.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    int SystemCount() const { return static_cast<int>(m_systems.size()); }

    // Appends the batches for this frame; the RenderSystem calls it while gathering.
    void AppendBatches(RenderFrame& frame);

private:
    struct Ordered {
        float depth;
        ParticleSystem* system;
    };

    Runtime& m_runtime;
    MeshPtr m_quad;
    MaterialPtr m_defaultMaterial;
    std::vector<Handle<ParticleSystem>> m_systems;
    std::vector<Ordered> m_order;  // scratch, kept for its storage
    int m_source = 0;
};

}  // namespace Engine
