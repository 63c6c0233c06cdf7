#include "gameplay/CameraManager.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"

void CameraManager::OnCreated() {
    s_instance.Set(this);
    // A camera on this object may not be enabled yet when both come out of one template, so it
    // stands in for the main camera then.
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) camera = GetComponent<Engine::Camera>();
    m_camera = Engine::Handle<Engine::Camera>(camera);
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
