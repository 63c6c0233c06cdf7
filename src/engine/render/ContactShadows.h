#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowMask.h"

namespace Engine {

class ShadowCaster;

// Soft shadows of every enabled ShadowCaster, laid on the table plane z = PlaneZ() at the start of
// the transparent pass. A caster with a mesh casts that mesh's blurred outline (a ShadowMask built
// once per mesh), the others a rounded blob; one instanced batch per mesh, one for all blobs.
class ContactShadows final : public RuntimeModule {
public:
    explicit ContactShadows(Runtime& runtime);
    ~ContactShadows() override;

    static ContactShadows& Get() { return Runtime::Current().Module<ContactShadows>(); }

    float PlaneZ() const { return m_planeZ; }
    void SetPlaneZ(float z) { m_planeZ = z; }
    // A caster this far in front of the plane (or nearer) casts the tight shadow of one lying on it;
    // lets a scene keep its table well behind what rests on it.
    float RestDepth() const { return m_restDepth; }
    void SetRestDepth(float depth) { m_restDepth = depth; }
    // Colour and opacity of a shadow resting on the table.
    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }
    // How far a resting outline shadow fades out past its edge: the blur's deviation in the caster
    // mesh's units. Changing it rebuilds the outlines.
    float Softness() const { return m_softness; }
    void SetSoftness(float softness) {
        m_softness = softness;
        m_outlines.clear();
    }

    // Shaping a mesh's shadow costs about a millisecond, so a new level's pieces get theirs over a
    // few frames, with a blob meanwhile, rather than all in the frame the level appears.
    static constexpr int kOutlinesPerFrame = 2;

    void Add(ShadowCaster& caster);
    void Remove(ShadowCaster& caster);
    int CasterCount() const { return static_cast<int>(m_casters.size()); }

    void AppendBatch(RenderFrame& frame);

private:
    struct Outline {
        std::weak_ptr<const Mesh> mesh;  // to let go of the outline once the mesh is gone
        std::uint32_t version = 0;
        ShadowMask mask;
        MaterialPtr material;
        std::uint64_t order = 0;  // batches come in the order their meshes were first seen
    };
    struct Shadow {
        const Outline* outline;  // null for a blob
        std::size_t caster;
        glm::mat4 matrix;
        float alpha;
    };
    // The mesh's outline; none while it is still to be made and this frame's `budget` is spent.
    const Outline* OutlineFor(const MeshPtr& mesh, int& budget);

    Runtime& m_runtime;
    float m_planeZ = 0.2f;
    float m_restDepth = 0.0f;
    glm::vec4 m_color{0.3f, 0.18f, 0.1f, 0.42f};
    float m_softness = 0.15f;
    MaterialPtr m_material;
    MeshPtr m_quad;
    std::vector<ShadowCaster*> m_casters;  // each removes itself when disabled
    int m_source = 0;
    std::unordered_map<std::uint64_t, Outline> m_outlines;  // by mesh id
    std::uint64_t m_nextOrder = 1;
    std::vector<Shadow> m_shadows;  // this frame's, kept for their storage
};

}  // namespace Engine
