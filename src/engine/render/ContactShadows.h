#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class ShadowCaster;

// Soft blob shadows of every enabled ShadowCaster, laid on the table plane z = PlaneZ() and drawn
// in one instanced batch at the start of the transparent pass.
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

    void Add(ShadowCaster& caster);
    void Remove(ShadowCaster& caster);
    int CasterCount() const { return static_cast<int>(m_casters.size()); }

    void AppendBatch(RenderFrame& frame);

private:
    Runtime& m_runtime;
    float m_planeZ = 0.2f;
    float m_restDepth = 0.0f;
    glm::vec4 m_color{0.3f, 0.18f, 0.1f, 0.42f};
    MaterialPtr m_material;
    MeshPtr m_quad;
    std::vector<ShadowCaster*> m_casters;  // each removes itself when disabled
    int m_source = 0;
};

}  // namespace Engine
