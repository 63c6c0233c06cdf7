/*
 * Tweens the main camera between its rest view and a close-up of the toy. OnCreated stores the
 * camera and its pose, which FocusPose takes as its widest view and TweenRest returns to.
 * TweenFocus measures the free band with PanelFreeBand unless SetFreeBand has fixed one, then
 * tweens to FocusPose's result. It shares m_move with TweenRest, so each replaces the other's
 * motion; the puzzle and pop zooms change the field of view alone.
 */
#include "gameplay/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tweens/Tweens.h"
#include "gameplay/LevelLayout.h"

void CameraManager::OnCreated() {
    s_instance.Set(this);
    // A camera on this object may not be enabled yet when both come out of one template, so it
    // stands in for the main camera then.
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) camera = GetComponent<Engine::Camera>();
    m_camera = Engine::Handle<Engine::Camera>(camera);
    // Has to be read before anything tweens the camera, or the close-up's limits and the way back
    // would start from a moved pose.
    if (camera) m_rest = {camera->GetTransform().Position(), camera->FieldOfView()};
    if (!camera) Engine::Log::Warning("CameraManager: no main camera at creation; the zoom will do nothing");
}

void CameraManager::SetPuzzleZoom(float height, float time, float delayStart) {
    m_heightPuzzle = height;
    m_timePuzzle = time;
    m_delayStartPuzzle = delayStart;
}

void CameraManager::SetPopZoom(float height, float time, float delayStart) {
    m_heightPop = height;
    m_timePop = time;
    m_delayStartPop = delayStart;
}

Engine::SequenceRef CameraManager::TweenHeightPuzzle() {
    return TweenHeight(m_heightPuzzle, m_timePuzzle, m_delayStartPuzzle);
}

Engine::SequenceRef CameraManager::TweenHeightPop() {
    return TweenHeight(m_heightPop, m_timePop, m_delayStartPop);
}

// The sequence goes to the caller and not into m_move, so a later TweenFocus or TweenRest does not
// kill it.
Engine::SequenceRef CameraManager::TweenHeight(float height, float time, float delayStart) {
    Engine::Camera* camera = m_camera.Get();
    if (!camera) {
        Engine::Log::Error("CameraManager: no camera to zoom");
        return {};
    }
    Engine::TweenRef zoom = Engine::Tweens::FieldOfView(*camera, height, time);
    zoom.SetEase(Engine::Ease::Linear);
    Engine::SequenceRef sequence = Engine::Tweens::CreateSequence();
    sequence.AppendInterval(delayStart).Append(zoom);
    return sequence;
}

CameraManager::Pose CameraManager::FocusPose(const Pose& rest, float drawnAspect, float minimumAspect,
                                             const Engine::Bounds2D& toy, float toyZ, float freeBottom,
                                             float freeTop) {
    const float distance = toyZ - rest.position.z;
    // The view is along +z, so a toy level with the camera or behind it cannot be fitted. The
    // negated tests also turn away NaN.
    if (toy.Empty() || !(drawnAspect > 0.0f) || !(distance > 0.0f)) return rest;
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    // A screen taller than the minimum aspect sees taller than the field of view says.
    const float tall =
        (minimumAspect > 0.0f && drawnAspect < minimumAspect) ? minimumAspect / drawnAspect : 1.0f;
    const float band = std::max(freeTop - freeBottom, 0.1f);
    // Half the height the camera must see on the toy's plane: for the width, then for the height.
    const glm::vec2 size = toy.Size();
    // Half the width seen is half the height times the aspect. A toy 4 by 4 at aspect 0.5 in a
    // band of 0.82 needs 2 / (0.86 * 0.5), about 4.65, for its width and 2 / (0.9 * 0.82), about
    // 2.71, for its height, so the width decides.
    const float byWidth = 0.5f * size.x / (kFocusWidthShare * drawnAspect);
    const float byHeight = 0.5f * size.y / (kFocusHeightShare * band);
    const float restHalf = distance * std::tan(0.5f * rest.fieldOfView * kDegrees) * tall;
    // The limits win over the fit: a toy too large for the rest view overruns its share.
    const float half = std::clamp(std::max(byWidth, byHeight), restHalf / kMaxFocusZoom, restHalf);
    Pose pose;
    // Takes tall back out, because the camera adds that stretch itself when it draws.
    pose.fieldOfView = 2.0f * std::atan(half / tall / distance) / kDegrees;
    const float bandCentre = 0.5f * (freeBottom + freeTop);
    const glm::vec2 centre = toy.Center();
    // Viewport height v shows world y = camera y + (2v - 1) * half. A band of 0.04 to 0.86 has its
    // centre at 0.45, so the camera stands 0.1 * half above the toy.
    pose.position = {centre.x, centre.y - (2.0f * bandCentre - 1.0f) * half, rest.position.z};
    return pose;
}

Engine::SequenceRef CameraManager::TweenFocus(const Engine::Bounds2D& toy, float toyZ) {
    Engine::Camera* camera = m_camera.Get();
    if (!camera) {
        Engine::Log::Error("CameraManager: no camera to focus");
        return {};
    }
    // The flag stays false here, so each close-up measures again and follows a changed screen.
    if (!m_freeBandSet) {
        const Engine::Screen& screen = GetRuntime().Module<Engine::Screen>();
        const Engine::Screen::Rect safe = screen.SafeArea();
        const glm::vec2 band = PanelFreeBand(screen.Size(), {safe.x, safe.y, safe.width, safe.height});
        m_freeBottom = band.x;
        m_freeTop = band.y;
    }
    const Pose pose =
        FocusPose(m_rest, camera->Aspect(), camera->MinimumAspect(), toy, toyZ, m_freeBottom, m_freeTop);
    m_move.Kill(false);
    m_move = Engine::Tweens::CreateSequence();
    m_move.AppendInterval(kFocusDelay)
        .Append(Engine::Tweens::FieldOfView(*camera, pose.fieldOfView, kFocusTime)
                    .SetEase(Engine::Ease::InOutSine))
        .Join(Engine::Tweens::Position(camera->GetTransform(), pose.position, kFocusTime)
                  .SetEase(Engine::Ease::InOutSine));
    return m_move;
}

Engine::SequenceRef CameraManager::TweenRest() {
    Engine::Camera* camera = m_camera.Get();
    if (!camera) return {};
    // Killed before the check below, so a focus still in its delay is cancelled although the
    // camera has not moved yet.
    m_move.Kill(false);
    if (camera->FieldOfView() == m_rest.fieldOfView && camera->GetTransform().Position() == m_rest.position)
        return {};
    m_move = Engine::Tweens::CreateSequence();
    m_move
        .Append(Engine::Tweens::FieldOfView(*camera, m_rest.fieldOfView, kRestTime)
                    .SetEase(Engine::Ease::InOutSine))
        .Join(Engine::Tweens::Position(camera->GetTransform(), m_rest.position, kRestTime)
                  .SetEase(Engine::Ease::InOutSine));
    return m_move;
}

void CameraManager::SetFreeBand(float bottom, float top) {
    bottom = std::clamp(bottom, 0.0f, 1.0f);
    top = std::clamp(top, 0.0f, 1.0f);
    // Tested after clamping, so 1.2 and 1.5 both become 1 and are refused.
    if (!(top > bottom)) {
        Engine::Log::Warning(
            "CameraManager: a free band must have its bottom below its top; kept the last one");
        return;
    }
    m_freeBottom = bottom;
    m_freeTop = top;
    m_freeBandSet = true;
}

glm::vec2 CameraManager::PanelFreeBand(glm::vec2 size, glm::vec4 safe) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {kDefaultFreeBottom, kDefaultFreeTop};
    const float scale = LevelLayout::CanvasScale(size);
    // How far the pop phase's boxes reach into the safe area from its top and from its bottom, in
    // canvas pixels.
    float fromTop = 0.0f, fromBottom = 0.0f;
    for (const LevelLayout::ScreenBox& box : LevelLayout::kPopHudBoxes) {
        // Anchor y runs downward: 0 is the top edge, 1 the bottom edge, from which boxes reach up
        // with negative y.
        if (box.anchorMax.y <= 0.0f) fromTop = std::max(fromTop, box.max.y);
        if (box.anchorMin.y >= 1.0f) fromBottom = std::max(fromBottom, -box.min.y);
    }
    // safe.w is the safe area's height. With size.y 2000, safe.y 100, safe.w 1800, scale 1 and
    // fromTop 200, top is 1700 / 2000 - 0.01 = 0.84.
    const float top = (safe.y + safe.w - fromTop * scale) / size.y - kFreeBandGap;
    const float bottom = (safe.y + fromBottom * scale) / size.y + kFreeBandGap;
    if (!(top > bottom + 0.2f)) return {kDefaultFreeBottom, kDefaultFreeTop};
    return {bottom, top};
}
