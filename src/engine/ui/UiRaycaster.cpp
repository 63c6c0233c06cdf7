/*
 * Answers which graphics lie under a screen point. Each query first has UiSystem place and lay out
 * the canvases, then tests every canvas's graphics in hierarchy order and reverses each canvas's
 * run of hits, so the first result is the one on top. Raycast is the same query cut down to its
 * first hit, using a member list to keep its storage.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// The graphic is held by handle, so a result kept after the graphic is destroyed gives null.
GameObject* RaycastResult::Object() const {
    Graphic* g = graphic.Get();
    return g ? &g->GetGameObject() : nullptr;
}

UiRaycaster::UiRaycaster(Runtime& runtime) : m_runtime(runtime) {}

std::vector<RaycastResult> UiRaycaster::RaycastAll(glm::vec2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

void UiRaycaster::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    UiSystem& ui = m_runtime.Module<UiSystem>();
    ui.UpdateCanvases();
    // Taken out of the member while walking, in case a raycast is asked for from inside one.
    std::vector<Canvas*> canvases = std::move(m_canvases);
    ui.Canvases(canvases);
    // Canvases come in draw order and each canvas's hits bottom-most first: walking the canvases
    // backwards and reversing each one's run puts the top-most first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Marks where this canvas's hits begin, so the reversal leaves those of canvases already
        // walked in place.
        const std::size_t start = out.size();
        RaycastCanvas(**it, screenPoint, out);
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }
    m_canvases = std::move(canvases);
}

bool UiRaycaster::Raycast(glm::vec2 screenPoint, RaycastResult& top) {
    RaycastAll(screenPoint, m_scratch);
    top = m_scratch.empty() ? RaycastResult{} : m_scratch.front();
    return !m_scratch.empty();
}

void UiRaycaster::RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    if (!canvas.IsActiveAndEnabled()) return;
    const Camera* camera = canvas.EffectiveCamera();
    int depth = 0;
    canvas.GetGameObject().VisitSubtree(false, [&](const GameObject& object) {
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic) continue;
            // Counted before the filters below, so depth is the graphic's position among all those
            // visited: if the first of three is no raycast target, the others still get 1 and 2.
            const int order = depth++;
            if (!graphic->Enabled() || !graphic->RaycastTarget()) continue;
            const auto* rect = object.GetComponent<RectTransform>();
            if (!rect) continue;
            glm::vec2 local;
            if (!rect->ScreenPointToLocalPoint(screenPoint, local) || !rect->Rect().Contains(local)) continue;
            const glm::vec3 world = rect->GetTransform().TransformPoint(glm::vec3(local, 0.0f));
            float distance = 0.0f;
            if (camera) {
                // Measured along the camera's forward axis, not as a straight line to the point,
                // so a negative value means behind the camera. Without a camera it stays 0.
                distance =
                    glm::dot(world - camera->GetTransform().Position(), camera->GetTransform().Forward());
                if (distance < 0.0f) continue;
            }
            if (!CanvasGroup::AllowsRaycasts(object)) continue;
            RaycastResult& hit = out.emplace_back();
            hit.graphic = graphic;
            hit.canvas = &canvas;
            hit.screenPosition = screenPoint;
            hit.localPosition = local;
            hit.worldPosition = world;
            hit.distance = distance;
            hit.sortingOrder = canvas.SortingOrder();
            hit.depth = order;
        }
        return true;
    });
}

}  // namespace Engine
