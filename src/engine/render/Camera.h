#pragma once

#include <optional>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/render/CameraBackdrop.h"

namespace Engine {

// A perspective camera looking along its object's +z, with +x right and +y up on screen. Screen
// points are pixels with the origin at the bottom-left; viewport points run 0..1 over the screen.
// In both, z is the depth along the camera's forward axis in world units. The camera's scale is
// ignored.
//
// View space is the camera's own axes: x right, y up, z forward. ProjectionMatrix maps it straight
// to GL clip space (depth -1 at the near plane to +1 at the far plane, nothing mirrored). Because
// z points away from the viewer, a triangle whose cross(b - a, c - a) faces the camera winds
// clockwise on screen: the GL renderer draws with glFrontFace(GL_CW) and culls GL_BACK.
class Camera final : public Component {
public:
    // The main camera: the first active and enabled camera on an object named "Main Camera", else
    // the first active and enabled camera (in the order they were enabled); null when none is.
    static Camera* Main();

    float FieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    // Width over height below which the view widens: on a screen narrower than this, the camera
    // sees as wide as it would at this aspect, and taller than its field of view. 0 (the default)
    // keeps the vertical field of view on every screen. Lets a portrait layout made for one phone
    // shape keep its sides on taller phones.
    float MinimumAspect() const { return m_minimumAspect; }
    void SetMinimumAspect(float aspect) { m_minimumAspect = aspect; }
    // The vertical field of view in effect on this screen, degrees.
    float EffectiveFieldOfView() const;
    float NearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float FarClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    const glm::vec4& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const glm::vec4& color) { m_backgroundColor = color; }
    // Drawn behind everything before the 3D pass, over the background colour; none by default.
    const std::optional<CameraBackdrop>& Backdrop() const { return m_backdrop; }
    void SetBackdrop(CameraBackdrop backdrop) { m_backdrop = std::move(backdrop); }
    void ClearBackdrop() { m_backdrop.reset(); }

    // Width over height of the screen.
    float Aspect() const;
    glm::vec2 PixelSize() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // The projection every camera uses, for a vertical field of view in degrees: views that are not
    // a scene's camera (an icon's) draw the same way.
    static glm::mat4 Perspective(float verticalFieldOfView, float aspect, float near, float far);

    // Points behind the camera come out with a negative z (and x, y mirrored through the centre).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPixelsAndDepth) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportAndDepth) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    // From the near plane through the point, with a unit direction.
    Ray ScreenPointToRay(const glm::vec2& screenPixels) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // tan of half the vertical view in effect.
    float TanHalfHeight() const;

    float m_fieldOfView = 60.0f;
    float m_minimumAspect = 0.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    glm::vec4 m_backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::optional<CameraBackdrop> m_backdrop;
};

}  // namespace Engine
