#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {

class Camera;
class JsonReader;
class RectTransform;

enum class CanvasRenderMode {
    // Canvas units map straight to screen pixels (times the scale factor); drawn after every
    // camera canvas.
    ScreenSpaceOverlay,
    // The canvas is a plane PlaneDistance() in front of its camera, covering the camera's view (its
    // field of view in effect, widened on tall screens, so the canvas fills the whole screen),
    // so its elements have world positions the camera projects onto the right pixels. Without a
    // live camera it draws as an overlay.
    ScreenSpaceCamera,
};

// The root of a UI tree: it sizes its own RectTransform to the screen in canvas units (screen
// pixels over the scale factor), places its object every frame (overlay: centred on the screen in
// pixels; camera: on the plane in front of the camera, scaled so one canvas unit covers
// ScaleFactor() pixels), and draws every active graphic below it in hierarchy order into the
// render frame's UI pass. Put it on a root object.
//
// The scale factor grows the UI with the screen from a reference resolution: the width ratio and
// the height ratio are blended in log space by MatchWidthOrHeight (0 = follow the width, 1 = the
// height), so 540x960 against 1080x1920 gives 0.5 whatever the match.
//
// Canvases draw camera ones first, then overlay ones, each group by SortingOrder (lower first,
// then in the order they were enabled). A canvas under another canvas is part of the outer one:
// its own settings are ignored.
class Canvas final : public Component {
public:
    CanvasRenderMode RenderMode() const { return m_mode; }
    void SetRenderMode(CanvasRenderMode mode) { m_mode = mode; }
    // Kept as a handle; a destroyed camera turns the canvas into an overlay until another is set.
    Camera* RenderCamera() const { return m_camera.Get(); }
    void SetRenderCamera(Camera* camera);
    float PlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance) { m_planeDistance = distance; }

    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    const glm::vec2& ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const glm::vec2& pixels) { m_referenceResolution = pixels; }
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit, for the current screen size.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen size over the scale factor.
    glm::vec2 Size() const;
    // The camera the canvas is drawn through this frame: null for an overlay (or a camera canvas
    // whose camera is gone or inactive).
    Camera* EffectiveCamera() const;
    // False for a canvas inside another canvas.
    bool IsRootCanvas() const;

    // ---- between the world, the screen and the canvas, in either mode ----
    // Canvas points are in canvas units from the canvas's centre (its RectTransform's local space);
    // screen points in pixels from the bottom-left. Each places the canvas for the current screen
    // and camera first.

    // The canvas point drawn at a screen pixel; false when the pixel's ray misses the canvas plane.
    bool ScreenToCanvasPoint(const glm::vec2& screen, glm::vec2& canvasPoint);
    glm::vec2 CanvasToScreenPoint(const glm::vec2& canvasPoint);
    // The screen pixel where a world position in this canvas's tree (RectTransform::WorldCenter)
    // is drawn.
    glm::vec2 UiWorldToScreenPoint(const glm::vec3& uiWorld);
    // The canvas point drawn over a world position seen through `camera` (a gem on the table);
    // false when it is behind the camera.
    bool WorldToCanvasPoint(const Camera& camera, const glm::vec3& world, glm::vec2& canvasPoint);
    // The world position `depth` in front of `camera` that is seen where the canvas point is drawn:
    // where a world object goes to sit on a UI element (a gem landing in its counter).
    glm::vec3 CanvasToWorldPoint(const Camera& camera, const glm::vec2& canvasPoint, float depth);

    // Sizes the canvas's RectTransform and places its Transform for the current screen and camera.
    // The UI system does it every frame before drawing; rectangles ask for it when they resolve.
    void UpdatePlacement();

    RectTransform& GetRectTransform() const;

    // Reads renderMode, planeDistance, sortingOrder, referenceResolution and matchWidthOrHeight
    // from a data template.
    void Read(JsonReader& reader);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    CanvasRenderMode m_mode = CanvasRenderMode::ScreenSpaceOverlay;
    Handle<Camera> m_camera;
    float m_planeDistance = 10.0f;
    int m_sortingOrder = 0;
    glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_match = 0.0f;
};

}  // namespace Engine
