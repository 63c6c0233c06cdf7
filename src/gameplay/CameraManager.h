#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "engine/tweens/SequenceRef.h"

namespace Engine {
class Camera;
}

// Zooms the main camera between the two phases of a level by changing its field of view: a
// wider view while the pieces are put together, a closer one for popping. Lives in the game scene,
// best on the camera's own object; the last one created is Instance().
class CameraManager final : public Engine::Component {
public:
    static constexpr float kDefaultHeightPuzzle = 70.0f;
    static constexpr float kDefaultTimePuzzle = 1.0f;
    static constexpr float kDefaultDelayStartPuzzle = 0.2f;
    static constexpr float kDefaultHeightPop = 60.0f;
    static constexpr float kDefaultTimePop = 1.0f;
    static constexpr float kDefaultDelayStartPop = 0.5f;

    // None until one is created, and again once it is destroyed.
    static CameraManager* Instance() { return s_instance.Get(); }

    // After the phase's delay, tweens the field of view to the phase's value (Linear). Empty, with
    // an error logged, when there is no camera.
    Engine::SequenceRef TweenHeightPuzzle();
    Engine::SequenceRef TweenHeightPop();

    // Authoring: field of view in degrees, its duration and the delay before it, in seconds.
    void SetPuzzleZoom(float height, float time, float delayStart);
    void SetPopZoom(float height, float time, float delayStart);

    float HeightPuzzle() const { return m_heightPuzzle; }
    float TimePuzzle() const { return m_timePuzzle; }
    float DelayStartPuzzle() const { return m_delayStartPuzzle; }
    float HeightPop() const { return m_heightPop; }
    float TimePop() const { return m_timePop; }
    float DelayStartPop() const { return m_delayStartPop; }
    // The camera taken at creation; null if there was none or it is gone.
    Engine::Camera* GetCamera() const { return m_camera.Get(); }

protected:
    void OnCreated() override;

private:
    Engine::SequenceRef TweenHeight(float height, float time, float delayStart);

    static inline Engine::WorldInstance<CameraManager> s_instance;

    float m_heightPuzzle = kDefaultHeightPuzzle;
    float m_timePuzzle = kDefaultTimePuzzle;
    float m_delayStartPuzzle = kDefaultDelayStartPuzzle;
    float m_heightPop = kDefaultHeightPop;
    float m_timePop = kDefaultTimePop;
    float m_delayStartPop = kDefaultDelayStartPop;
    Engine::Handle<Engine::Camera> m_camera;
};
