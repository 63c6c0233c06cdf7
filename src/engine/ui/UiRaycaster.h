#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

class Canvas;

// Finds the UI graphics under a screen point across every root canvas. A graphic counts when it is
// active and enabled, a raycast target, drawn by a canvas, inside no canvas group that stops
// raycasts, and the point lands inside its rectangle through the canvas's mapping (straight pixels
// for an overlay, the camera's ray onto the canvas plane for a camera canvas; a hit behind the
// camera does not count). Results are top-most first: the canvas drawn last first, then within a
// canvas the graphic drawn last first (later siblings and deeper children are on top).
class UiRaycaster final : public RuntimeModule {
public:
    explicit UiRaycaster(Runtime& runtime);

    static UiRaycaster& Get() { return Runtime::Current().Module<UiRaycaster>(); }

    // Brings the canvases up to date first (placement, layouts), so the answer matches what the
    // next draw shows.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // The same into `out` (cleared first), for callers that keep the storage.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out);
    // The top-most hit; false (and `top` reset) when nothing is hit.
    bool Raycast(glm::vec2 screenPoint, RaycastResult& top);

    // One root canvas's hits appended to `out` bottom-most first, as drawn; canvases are assumed
    // placed and laid out.
    static void RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint, std::vector<RaycastResult>& out);

private:
    Runtime& m_runtime;
    std::vector<RaycastResult> m_scratch;
    std::vector<Canvas*> m_canvases;  // kept, so a raycast allocates nothing
};

}  // namespace Engine
