#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;
class Camera;
class GameObject;
class Graphic;
class ParticleSystem;

// Draws the canvases into the render frame's UI pass, as a RenderSystem batch source: every
// gather first places the canvases, applies the layout groups and resolves the rectangles
// (UpdateCanvases), then walks each canvas depth-first in sibling order and turns each quad of
// each drawn graphic into an instance of one unit quad; particle systems on the way are drawn there,
// after their object's graphics and before its children. Consecutive quads with the same texture
// and material share a batch, so a screen of plain panels is one draw call.
//
// The UI pass has one view and projection. When any camera canvas is drawn, the pass uses the
// first one's camera (in draw order), so its elements are drawn from their world positions; the
// overlay canvases (drawn after) and canvases of other cameras have their instances carried into
// that projection, so they land on the same pixels they would have alone. With overlay canvases
// only, the pass stays in screen pixels.
class UiSystem final : public RuntimeModule {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Get() { return Runtime::Current().Module<UiSystem>(); }

    // Kept current by Canvas's enable and disable steps.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Root canvases in draw order.
    std::vector<Canvas*> Canvases() const;
    // The same into `out` (cleared first), so a caller asking every frame can keep one buffer.
    void Canvases(std::vector<Canvas*>& out) const;

    // Places the canvases, applies layouts and resolves every rectangle now.
    void UpdateCanvases();
    // The gather step: UpdateCanvases, then the UI batches.
    void AppendBatches(RenderFrame& frame);

    // Unlit, transparent, double-sided, white.
    const MaterialPtr& DefaultMaterial() const { return m_defaultMaterial; }
    const TexturePtr& WhiteTexture() const { return m_white; }
    // The unit quad every UI quad is an instance of: (-0.5, -0.5)..(0.5, 0.5), UVs 0..1.
    const MeshPtr& QuadMesh() const { return m_quad; }

private:
    struct MaterialKey {
        const Material* base;
        const Texture* texture;
        bool operator==(const MaterialKey&) const = default;
    };
    struct MaterialKeyHash {
        std::size_t operator()(const MaterialKey& k) const;
    };
    struct MaterialEntry {
        std::weak_ptr<Material> base;
        MaterialPtr material;
        std::uint64_t lastUsed;
    };
    struct Emit;

    void SortCanvases() const;
    static void UpdateSubtree(const GameObject& object, const UiRect* rect);
    const MaterialPtr& DrawMaterial(const MaterialPtr& base, const TexturePtr& texture);
    void EmitObject(const GameObject& object, float alpha, Emit& emit);
    void EmitParticles(const ParticleSystem& system, float alpha, Emit& emit);
    void TrimMaterials();

    Runtime& m_runtime;
    MeshPtr m_quad;
    TexturePtr m_white;
    MaterialPtr m_defaultMaterial;
    mutable std::vector<Handle<Canvas>> m_canvases;  // in the order they were enabled
    mutable std::vector<Canvas*> m_ordered;          // scratch, kept for its storage
    std::unordered_map<MaterialKey, MaterialEntry, MaterialKeyHash> m_materials;
    std::uint64_t m_frame = 0;
    int m_source = 0;
};

}  // namespace Engine
