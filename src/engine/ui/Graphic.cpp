/*
 * Keeps a graphic's mesh cached and rebuilds it on request. Setters mark it dirty, and MeshFor
 * compares that flag, the rectangle and the subclass's NeedsRebuild before it fills the mesh and
 * runs the modifiers over it. Drawing code and GetMesh therefore share one result until an input
 * changes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(const glm::vec4& color) {
    if (color == m_color) return;
    m_color = color;
    m_dirty = true;
}

void Graphic::SetAlpha(float alpha) {
    SetColor({m_color.r, m_color.g, m_color.b, alpha});
}

void Graphic::SetMeshModifier(std::function<void(UiMesh&)> modifier) {
    m_modifier = std::move(modifier);
    // Two std::function values cannot be compared, so setting one is treated as a change.
    m_dirty = true;
}

const UiMesh& Graphic::GetMesh() {
    return MeshFor(GetRectTransform().Rect());
}

const UiMesh& Graphic::MeshFor(const UiRect& rect) {
    if (!m_dirty && rect == m_builtRect && !NeedsRebuild(rect)) return m_mesh;
    m_mesh.Clear();
    PopulateMesh(m_mesh, rect);
    for (const auto& c : GetGameObject().Components()) {
        auto* modifier = dynamic_cast<MeshModifier*>(c.get());
        // A modifier on its way out is skipped, so the rebuild its removal asks for no longer
        // contains its edits.
        if (modifier && modifier->IsActiveAndEnabled() && !modifier->IsDestroying())
            modifier->ModifyMesh(m_mesh);
    }
    if (m_modifier) m_modifier(m_mesh);
    m_builtRect = rect;
    // Cleared after the modifiers, so one that marks the graphic dirty while editing does not
    // force another build.
    m_dirty = false;
    return m_mesh;
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetRectTransform().RootCanvas();
}

void Graphic::PopulateMesh(UiMesh& mesh, const UiRect& rect) {
    mesh.AddQuad(rect.Min(), rect.Max(), {0.0f, 0.0f}, {1.0f, 1.0f}, m_color);
}

void Graphic::OnCreated() {
    GetRectTransform();
}

void Graphic::OnEnabled() {
    m_dirty = true;
}

void MeshModifier::SetGraphicsDirty() {
    for (const auto& c : GetGameObject().Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) graphic->SetVerticesDirty();
    }
}

void Graphic::ReadGraphic(JsonReader& reader) {
    SetColor(reader.Get("color", m_color));
    m_raycastTarget = reader.Get("raycastTarget", m_raycastTarget);
}

}  // namespace Engine
