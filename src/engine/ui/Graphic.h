#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;
class JsonReader;
class RectTransform;

// Something a canvas draws: quads over its RectTransform, built on demand into a UiMesh and drawn
// with a texture through the UI material (or an override). Colour goes into the vertices; the
// canvas groups above multiply their alpha in when drawing. A disabled graphic or one on an
// inactive object is not drawn. The mesh is rebuilt when it is marked dirty, when the rectangle
// changes, or when a subclass says its inputs changed; then the sibling MeshModifiers run (in
// component order), then the modifier function.
class Graphic : public Component {
public:
    ~Graphic() override = default;

    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color);
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha);

    // Whether pointer hits on this graphic count (the event system reads it).
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    // Null draws with the UI system's default material (Unlit, transparent, double-sided). An
    // override is used as given; the graphic's texture is put on a copy of it made once per
    // texture (its colour is kept in step, its other settings read when the copy is made).
    const MaterialPtr& MaterialOverride() const { return m_material; }
    void SetMaterial(MaterialPtr material) { m_material = std::move(material); }

    // Edits the built mesh (positions, colours, UVs, added quads) after the sibling modifiers.
    void SetMeshModifier(std::function<void(UiMesh&)> modifier);
    // Rebuilds the mesh before it is next drawn or read.
    void SetVerticesDirty() { m_dirty = true; }

    // The mesh as it will be drawn, rebuilt first if needed.
    const UiMesh& GetMesh();
    // The texture quads without their own are drawn with; the UI system's white texture if null.
    virtual TexturePtr MainTexture() const { return nullptr; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;

protected:
    // Fills `mesh` (already empty) for the rectangle `rect`; the default is one quad over it.
    virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect);
    // True when something PopulateMesh reads besides the rect and colour changed (a new canvas
    // scale for text).
    virtual bool NeedsRebuild(const UiRect& rect) {
        (void)rect;
        return false;
    }
    // Quads drawn with their corners moved onto whole screen pixels (text, drawn texel for pixel).
    virtual bool SnapsToPixels() const { return false; }
    // Reads color and raycastTarget from a data template.
    void ReadGraphic(JsonReader& reader);

    void OnCreated() override;
    void OnEnabled() override;

private:
    friend class UiSystem;
    // The mesh for a rectangle already resolved.
    const UiMesh& MeshFor(const UiRect& rect);

    glm::vec4 m_color{1.0f};
    bool m_raycastTarget = true;
    MaterialPtr m_material;
    std::function<void(UiMesh&)> m_modifier;
    UiMesh m_mesh;
    UiRect m_builtRect;
    bool m_dirty = true;
};

// A component that edits the meshes of the graphics on its object (a gradient, a skew, an extra
// quad). Enabling, disabling or destroying it rebuilds them; call SetGraphicsDirty after changing
// its settings.
class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UiMesh& mesh) = 0;
    void SetGraphicsDirty();

protected:
    void OnEnabled() override { SetGraphicsDirty(); }
    void OnDisabled() override { SetGraphicsDirty(); }
};

}  // namespace Engine
