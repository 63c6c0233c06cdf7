/*
 * Derives a camera's view and projection from its object's transform, field of view and the screen
 * size, and converts points between world, viewport and screen. Nothing is cached, so each call
 * sees the current transform and size. TanHalfHeight feeds both the projection matrix and the
 * point conversions, which keeps picking in step with drawing. Enabled cameras register in a
 * per-runtime list, which Main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {

constexpr const char* kMainCameraName = "Main Camera";

// The enabled cameras of a runtime, in the order they were enabled.
class EnabledCameras final : public RuntimeModule {
public:
    explicit EnabledCameras(Runtime&) {}
    std::vector<Handle<Camera>> cameras;
};

// Keeps a point on the camera plane from dividing by zero.
float SafeDepth(float z) {
    // The sign survives the clamp, so a point just behind the plane still projects as one behind;
    // exactly zero counts as in front.
    constexpr float kMin = 1e-7f;
    if (std::abs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

// clip.w = z, so x and y shrink with depth; clip.z / clip.w runs -1..1 from near to far.
glm::mat4 PerspectiveFromTan(float tanHalfHeight, float aspect, float n, float d) {
    const float f = 1.0f / tanHalfHeight;
    glm::mat4 p(0.0f);
    p[0][0] = f / aspect;
    p[1][1] = f;
    // With n = 1 and d = 3 this is 2 and the offset below is -3: depth 1 gives (2 - 3) / 1 = -1,
    // depth 3 gives (6 - 3) / 3 = 1.
    p[2][2] = (d + n) / (d - n);
    p[2][3] = 1.0f;
    p[3][2] = -2.0f * d * n / (d - n);
    return p;
}

}  // namespace

// A camera with the main name wins wherever it stands in the list; otherwise the earliest enabled
// one is returned. Null without a runtime, a list or an active camera.
Camera* Camera::Main() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    auto* list = runtime->FindModule<EnabledCameras>();
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (const auto& handle : list->cameras) {
        Camera* camera = handle.Get();
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        if (camera->Name() == kMainCameraName) return camera;
        if (!first) first = camera;
    }
    return first;
}

void Camera::OnEnabled() {
    GetRuntime().Module<EnabledCameras>().cameras.emplace_back(this);
}

void Camera::OnDisabled() {
    auto& cameras = GetRuntime().Module<EnabledCameras>().cameras;
    // Dead handles are swept out too. remove_if keeps the order of the rest, on which Main's
    // fallback depends.
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [this](const Handle<Camera>& h) { return !h || h == this; }),
                  cameras.end());
}

glm::vec2 Camera::PixelSize() const {
    return GetRuntime().Module<Screen>().Size();
}

float Camera::Aspect() const {
    const glm::vec2 size = PixelSize();
    return size.x / size.y;
}

float Camera::TanHalfHeight() const {
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    const float aspect = Aspect();
    // On a screen narrower than the minimum, the height grows so that the visible width stays that
    // of the minimum aspect. With minimum 1.6 and aspect 0.8 the tangent doubles.
    if (m_minimumAspect > 0.0f && aspect > 0.0f && aspect < m_minimumAspect)
        return tanHalf * m_minimumAspect / aspect;
    return tanHalf;
}

float Camera::EffectiveFieldOfView() const {
    return glm::degrees(2.0f * std::atan(TanHalfHeight()));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    // Moves the world by the negated position first, then applies the inverse rotation. The
    // object's scale plays no part, and depth grows along +z.
    return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return PerspectiveFromTan(TanHalfHeight(), Aspect(), m_near, m_far);
}

// Takes the angle as given, without the widening for narrow screens.
glm::mat4 Camera::Perspective(float verticalFieldOfView, float aspect, float near, float far) {
    return PerspectiveFromTan(std::tan(glm::radians(verticalFieldOfView) * 0.5f), aspect, near, far);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    // Straight from the frustum rather than through the projection matrix: exact at any depth.
    const Transform& t = GetTransform();
    const glm::vec3 view = glm::conjugate(t.Rotation()) * (world - t.Position());
    const float tanHalf = TanHalfHeight();
    const float z = SafeDepth(view.z);
    const glm::vec2 ndc{view.x / (z * tanHalf * Aspect()), view.y / (z * tanHalf)};
    // Returns the true depth, not the clamped one, so callers can tell a point behind the camera
    // by its negative z.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

// Inverse of WorldToViewportPoint, with z as depth along the view axis. At depth 0 every viewport
// point collapses onto the camera's position.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    const float tanHalf = TanHalfHeight();
    const float z = viewport.z;
    const glm::vec3 view{(viewport.x * 2.0f - 1.0f) * z * tanHalf * Aspect(),
                         (viewport.y * 2.0f - 1.0f) * z * tanHalf, z};
    return t.Position() + t.Rotation() * view;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec2 size = PixelSize();
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec2 size = PixelSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport, m_near});
    const glm::vec3 through = ViewportToWorldPoint({viewport, 1.0f});
    // The ray starts on the near plane, so distances along it count from there, not from the eye.
    const glm::vec3 eye = GetTransform().Position();
    // Direction from the eye through the point at depth 1: well defined even for a tiny near plane.
    return Ray{onNear, glm::normalize(through - eye)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 viewport = ScreenToViewportPoint({screen, 0.0f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace Engine
