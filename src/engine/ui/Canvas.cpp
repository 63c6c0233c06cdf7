/*
 * Fits a UI root to the screen and converts points between canvas, screen and world. The scale
 * factor and the camera in effect feed UpdatePlacement, which writes the canvas's rect and
 * transform; the conversions run it first, directly or through one another, so their answers match
 * the current screen. A null camera in effect means overlay, where world units are pixels.
 * Enabling registers the canvas with the UI system and places it at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationProperties.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Every program that draws UI links this file, so the UI's template types and animatable properties
// are known to it from the start.
[[maybe_unused]] const bool kUiComponentTypesRegistered = [] {
    // Runs while the program's static objects are initialised, before main; the bool exists only
    // to give the lambda something to initialise.
    UiComponentTypes::Register();
    UiAnimationProperties::Register();
    return true;
}();

}  // namespace

void Canvas::SetRenderCamera(Camera* camera) {
    m_camera = Handle<Camera>(camera);
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // ScaleFactor interpolates with this value, so one outside 0..1 would overshoot both ratios.
    m_match = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = GetRuntime().Module<Screen>().Size();
    // The floor of one pixel keeps the divisions below from hitting a zero reference size.
    const glm::vec2 ref = glm::max(m_referenceResolution, glm::vec2(1.0f));
    const float logWidth = std::log2(screen.x / ref.x);
    const float logHeight = std::log2(screen.y / ref.y);
    // A 1080x2400 screen against 1080x1920 has ratios 1 and 1.25: match 0 gives 1, match 1 gives
    // 1.25, and 0.5 gives their geometric mean, about 1.118.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

glm::vec2 Canvas::Size() const {
    return GetRuntime().Module<Screen>().Size() / ScaleFactor();
}

Camera* Canvas::EffectiveCamera() const {
    if (m_mode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = m_camera.Get();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject().ParentObject(); o; o = o->ParentObject()) {
        // An inactive ancestor or a disabled canvas does not count, so an inner canvas becomes a
        // root while the outer one is switched off.
        if (!o->ActiveInHierarchy()) continue;
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

RectTransform& Canvas::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

void Canvas::UpdatePlacement() {
    RectTransform& rect = GetRectTransform();
    if (!IsRootCanvas() || !IsActiveAndEnabled()) {
        // Returning here leaves the rect's own anchors, position and size as they were, so a
        // nested canvas keeps its layout.
        rect.m_drivingCanvas.Reset();
        return;
    }
    rect.m_drivingCanvas = Handle<Canvas>(this);
    const Screen& screen = GetRuntime().Module<Screen>();
    const float scale = ScaleFactor();
    // With anchors and pivot centred, the rect's local origin is the canvas centre, the point that
    // the position below puts mid-screen or mid-view.
    rect.m_anchorMin = rect.m_anchorMax = rect.m_pivot = glm::vec2(0.5f);
    rect.m_anchoredPosition = glm::vec2(0.0f);
    rect.m_sizeDelta = screen.Size() / scale;

    glm::vec3 position{screen.Size() * 0.5f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float unit = scale;  // world units per canvas unit
    if (Camera* camera = EffectiveCamera()) {
        const Transform& ct = camera->GetTransform();
        rotation = ct.Rotation();
        position = ct.Position() + rotation * glm::vec3(0.0f, 0.0f, m_planeDistance);
        // The view's height at the plane over the screen's height in pixels. At distance 10 with a
        // 60 degree field of view it is about 11.55 units, so a 1920 pixel screen gets about 0.006
        // units per pixel.
        const float worldPerPixel = 2.0f * m_planeDistance *
                                    std::tan(glm::radians(camera->EffectiveFieldOfView()) * 0.5f) /
                                    screen.Size().y;
        unit = scale * worldPerPixel;
    }

    Transform& t = GetTransform();
    glm::vec3 localScale{unit};
    // Cancels the parent's scale so the world scale comes out as `unit`: under a parent scaled by
    // 2, a unit of 1 becomes a local 0.5.
    if (Transform* parent = t.Parent()) localScale /= parent->LossyScale();
    // Written only when they change, so a still canvas does not dirty its whole tree every frame.
    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != rotation) t.SetRotation(rotation);
    if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
}

bool Canvas::ScreenToCanvasPoint(const glm::vec2& screen, glm::vec2& canvasPoint) {
    UpdatePlacement();
    return GetRectTransform().ScreenPointToLocalPoint(screen, canvasPoint);
}

glm::vec2 Canvas::UiWorldToScreenPoint(const glm::vec3& uiWorld) {
    UpdatePlacement();
    // An overlay's world is the screen in pixels.
    if (Camera* camera = EffectiveCamera()) return glm::vec2(camera->WorldToScreenPoint(uiWorld));
    return glm::vec2(uiWorld);
}

glm::vec2 Canvas::CanvasToScreenPoint(const glm::vec2& canvasPoint) {
    UpdatePlacement();
    // The transform must be current before the point goes through it, hence the placement above,
    // although the call here places the canvas again.
    return UiWorldToScreenPoint(GetTransform().TransformPoint(glm::vec3(canvasPoint, 0.0f)));
}

bool Canvas::WorldToCanvasPoint(const Camera& camera, const glm::vec3& world, glm::vec2& canvasPoint) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // z is the depth in front of the camera; a point at or behind it has no meaningful pixel, and
    // canvasPoint is left untouched.
    if (screen.z <= 0.0f) return false;
    return ScreenToCanvasPoint(glm::vec2(screen), canvasPoint);
}

glm::vec3 Canvas::CanvasToWorldPoint(const Camera& camera, const glm::vec2& canvasPoint, float depth) {
    return camera.ScreenToWorldPoint(glm::vec3(CanvasToScreenPoint(canvasPoint), depth));
}

void Canvas::OnEnabled() {
    GetRectTransform();
    GetRuntime().Module<UiSystem>().Add(*this);
    UpdatePlacement();
}

void Canvas::OnDisabled() {
    // Both lookups here are checked for null, so disabling still works when the UI system or the
    // rect is absent.
    if (auto* ui = GetRuntime().FindModule<UiSystem>()) ui->Remove(*this);
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->m_drivingCanvas.Reset();
}

void Canvas::Read(JsonReader& reader) {
    if (auto mode = reader.Optional("renderMode")) {
        m_mode = mode->Enum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                               {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
    }
    // An absent field falls back to the current value, so a template need only name what it
    // changes.
    m_planeDistance = reader.Get("planeDistance", m_planeDistance);
    m_sortingOrder = reader.Get("sortingOrder", m_sortingOrder);
    m_referenceResolution = reader.Get("referenceResolution", m_referenceResolution);
    // Written as a negated test so that a NaN size is rejected along with zero and negative ones.
    if (!(m_referenceResolution.x > 0 && m_referenceResolution.y > 0)) {
        reader.Field("referenceResolution").Fail("a positive width and height");
    }
    // Goes through the setter for its clamp: 1.5 in a template is stored as 1.
    SetMatchWidthOrHeight(reader.Get("matchWidthOrHeight", m_match));
}

}  // namespace Engine
