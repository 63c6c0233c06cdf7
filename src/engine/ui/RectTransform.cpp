/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle around the pivot and a
 * local x and y on the Transform. Resolving is done on demand and climbs through the parents'
 * rectangles first, so reading a rectangle may move Transforms. The position last written is
 * remembered; when the Transform is found elsewhere, the difference is added to the anchored
 * position instead of being overwritten. An object driven by a canvas is the exception: the canvas
 * places it, and only its rectangle is worked out here.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Reuses the object's RectTransform and adds one only when it has none, so repeated calls give the
// same component.
RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    GameObject& object = Runtime::Current().CreateGameObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, RectTransform& parent) {
    return Create(std::move(name), &parent.GetTransform());
}

glm::vec2 RectTransform::AnchoredPosition() const {
    // Takes in a move made directly on the Transform first, so the value returned matches where
    // the object is now.
    AdoptTransformMove();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    AdoptTransformMove();
    m_anchorMin = v;
    Resolve();
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    AdoptTransformMove();
    m_anchorMax = v;
    Resolve();
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    AdoptTransformMove();
    m_anchorMin = min;
    m_anchorMax = max;
    Resolve();
}

void RectTransform::SetPivot(const glm::vec2& v) {
    AdoptTransformMove();
    m_pivot = v;
    Resolve();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    // Uses up any pending Transform move before the new value goes in. Otherwise Resolve would
    // find that move afterwards and add it on top of v.
    AdoptTransformMove();
    m_anchoredPosition = v;
    Resolve();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    // Needs no Resolve: the object's own local position does not depend on its size, and Rect
    // works out the new size when read. Children anchored to this rect move when they are next
    // resolved.
    m_sizeDelta = v;
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    const glm::vec2 max = OffsetMax();
    // The opposite corner stays put and the size takes up the change. With the max at (100, 50), v
    // at (20, 10) and a centred pivot, the size is (80, 40) and the anchored position (60, 30).
    m_sizeDelta = max - v;
    m_anchoredPosition = v + m_sizeDelta * m_pivot;
    Resolve();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 min = OffsetMin();
    m_sizeDelta = v - min;
    m_anchoredPosition = min + m_sizeDelta * m_pivot;
    Resolve();
}

void RectTransform::SetPointAnchored(const glm::vec2& anchor, const glm::vec2& size,
                                     const glm::vec2& position) {
    AdoptTransformMove();
    m_anchorMin = m_anchorMax = anchor;
    m_sizeDelta = size;
    m_anchoredPosition = position;
    Resolve();
}

void RectTransform::SetStretched(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
    AdoptTransformMove();
    m_anchorMin = glm::vec2(0.0f);
    m_anchorMax = glm::vec2(1.0f);
    m_sizeDelta = offsetMax - offsetMin;
    // The anchored position places the pivot, so it lies the pivot's share of the size in from the
    // lower offset.
    m_anchoredPosition = offsetMin + m_sizeDelta * m_pivot;
    Resolve();
}

void RectTransform::SetSize(const glm::vec2& size) {
    const RectTransform* parent = m_drivingCanvas ? nullptr : ParentRect();
    const glm::vec2 parentSize = parent ? parent->Rect().Size() : glm::vec2(0.0f);
    // The inverse of the size formula in ResolveWith. For a width of 300 in a parent 800 wide with
    // anchors 0 and 1, the delta is -500; with both anchors at one point it is simply 300.
    m_sizeDelta = size - parentSize * (m_anchorMax - m_anchorMin);
}

UiRect RectTransform::Rect() const {
    Resolve();
    return m_rect;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    // Must come before the matrix is read, since resolving may still move this Transform or its
    // parents.
    const UiRect r = Rect();
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    const glm::vec2 min = r.Min(), max = r.Max();
    // Order in local space: bottom-left, top-left, top-right, bottom-right.
    corners[0] = glm::vec3(m * glm::vec4(min.x, min.y, 0.0f, 1.0f));
    corners[1] = glm::vec3(m * glm::vec4(min.x, max.y, 0.0f, 1.0f));
    corners[2] = glm::vec3(m * glm::vec4(max.x, max.y, 0.0f, 1.0f));
    corners[3] = glm::vec3(m * glm::vec4(max.x, min.y, 0.0f, 1.0f));
}

glm::vec3 RectTransform::WorldCenter() const {
    const UiRect r = Rect();
    return GetTransform().TransformPoint(glm::vec3(r.Center(), 0.0f));
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    // Looks at the direct parent only. A plain object between two rects breaks the chain, and the
    // child is then resolved without a parent rectangle.
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->ParentObject()) {
        if (!o->ActiveInHierarchy()) continue;
        // Keeps climbing after a match, so the highest enabled canvas on an active object wins
        // over nested ones.
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) found = c;
    }
    return found;
}

bool RectTransform::ScreenPointToLocalPoint(const glm::vec2& screenPixel, glm::vec2& local) const {
    Resolve();
    const Transform& t = GetTransform();
    // The rect lies in the plane through the Transform's position, facing along its local z.
    const glm::vec3 origin = t.Position();
    const glm::vec3 normal = t.TransformDirection({0.0f, 0.0f, 1.0f});
    // Overlay: a line through the pixel along z, either way; camera: the ray forward from the eye.
    Ray ray{{screenPixel, origin.z - 1.0f}, {0.0f, 0.0f, 1.0f}};
    bool perspective = false;
    if (Canvas* canvas = RootCanvas()) {
        if (Camera* camera = canvas->EffectiveCamera())
            ray = camera->ScreenPointToRay(screenPixel), perspective = true;
    }
    const float facing = glm::dot(ray.direction, normal);
    // The ray runs along the plane, which is seen edge-on, so there is no single hit point.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(origin - ray.origin, normal) / facing;
    // The plane is behind the eye. An overlay line has no eye, so there a negative distance is a
    // valid hit.
    if (perspective && distance < 0) return false;
    const glm::vec3 hit = ray.GetPoint(distance);
    local = glm::vec2(t.InverseTransformPoint(hit));
    return true;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPixel) const {
    glm::vec2 local;
    // The order matters: local is set only when the first call succeeds.
    return ScreenPointToLocalPoint(screenPixel, local) && Rect().Contains(local);
}

std::optional<glm::vec2> RectTransform::ScreenCenter() const {
    Canvas* canvas = RootCanvas();
    if (!canvas) return std::nullopt;
    const glm::vec3 center = WorldCenter();
    return canvas->UiWorldToScreenPoint(center);
}

void RectTransform::OnEnabled() {
    Resolve();
}

void RectTransform::AdoptTransformMove() const {
    // Before the first write there is nothing to compare with, and a driven Transform belongs to
    // its canvas.
    if (!m_wrote || m_drivingCanvas) return;
    const glm::vec3& p = GetTransform().LocalPosition();
    const glm::vec2 now{p.x, p.y};
    if (now == m_writtenLocal) return;
    // Written at x 10 and found at x 15, the anchored position grows by 5. Storing the new place
    // keeps the next call from adding the 5 again.
    m_anchoredPosition += now - m_writtenLocal;
    m_writtenLocal = now;
}

void RectTransform::Resolve() const {
    if (Canvas* canvas = m_drivingCanvas.Get()) {
        // The canvas goes first because it sets the size that ResolveWith reads.
        canvas->UpdatePlacement();
        ResolveWith({}, false);
        return;
    }
    if (const RectTransform* parent = ParentRect()) {
        ResolveWith(parent->Rect(), true);
    } else {
        ResolveWith({}, false);
    }
}

void RectTransform::ResolveWith(const UiRect& parentRect, bool hasParentRect) const {
    if (m_drivingCanvas) {
        // The canvas sizes the rect and places the Transform itself.
        m_rect = {-m_pivot.x * m_sizeDelta.x, -m_pivot.y * m_sizeDelta.y, m_sizeDelta.x, m_sizeDelta.y};
        return;
    }
    AdoptTransformMove();
    const UiRect parent = hasParentRect ? parentRect : UiRect{};
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 span = m_anchorMax - m_anchorMin;
    // A parent 800 wide with anchors 0 and 1 and a delta of -20 gives 780. With equal anchors the
    // span is zero and the delta is the size.
    const glm::vec2 size = parentSize * span + m_sizeDelta;
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};

    // The reference point lies between the anchors at the pivot's fraction. In a parent running
    // from -400 to 400, anchors 0 and 1 with pivot 0.5 give 0, and with pivot 0 give -400.
    const glm::vec2 anchor = parent.Min() + parentSize * (m_anchorMin + span * m_pivot);
    const glm::vec2 local = anchor + m_anchoredPosition;
    Transform& t = GetTransform();
    const glm::vec3& p = t.LocalPosition();
    // Leaves a Transform already in place untouched, and keeps its z, which the layout does not
    // control.
    if (p.x != local.x || p.y != local.y) t.SetLocalPosition({local, p.z});
    m_writtenLocal = local;
    m_wrote = true;
}

void RectTransform::Read(JsonReader& reader) {
    // Straight into the fields: a template's reader may run on a component of no object.
    m_anchorMin = reader.Get("anchorMin", m_anchorMin);
    // Nothing is placed here; the fields take effect at the next Resolve, such as the one in
    // OnEnabled.
    m_anchorMax = reader.Get("anchorMax", m_anchorMax);
    m_pivot = reader.Get("pivot", m_pivot);
    m_anchoredPosition = reader.Get("anchoredPosition", m_anchoredPosition);
    m_sizeDelta = reader.Get("sizeDelta", m_sizeDelta);
}

}  // namespace Engine
