#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "engine/render/Outline2D.h"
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

    // Where the camera stands and how wide it looks.
    struct Pose {
        glm::vec3 position{0.0f};
        float fieldOfView = 60.0f;
    };
    // The pop phase's close-up: the toy's world bounds on its plane fill kFocusWidthShare of the
    // screen's width (less where its height would leave the free band), centred in the band of the
    // screen between the in-level panel's boxes of the pop phase. Never wider than the rest pose, nor
    // closer than kMaxFocusZoom times it.
    static constexpr float kFocusWidthShare = 0.86f;
    static constexpr float kFocusHeightShare = 0.9f;  // of the free band
    static constexpr float kMaxFocusZoom = 1.8f;
    static constexpr float kFocusTime = 0.7f;
    static constexpr float kFocusDelay = 0.35f;  // lets the final merge's squash play first
    static constexpr float kRestTime = 0.5f;
    // Viewport heights (0 bottom, 1 top) of the free band until a screen says otherwise: below a
    // panel along the top, above the bottom edge.
    static constexpr float kDefaultFreeBottom = 0.04f;
    static constexpr float kDefaultFreeTop = 0.86f;
    static constexpr float kFreeBandGap = 0.01f;  // between the band and the panel's boxes

    // The close-up pose for a camera at `rest` that draws at `drawnAspect` (width over height) with
    // `minimumAspect` as its minimum (0 for none).
    static Pose FocusPose(const Pose& rest, float drawnAspect, float minimumAspect,
                          const Engine::Bounds2D& toy, float toyZ, float freeBottom, float freeTop);

    // Eases the camera into the close-up on the toy, after kFocusDelay. Empty without a camera.
    Engine::SequenceRef TweenFocus(const Engine::Bounds2D& toy, float toyZ);
    // Eases the camera back to the pose it had when this manager was created. Empty without a
    // camera; a camera already at rest is left alone.
    Engine::SequenceRef TweenRest();
    // The free band in viewport heights; bottom below top, both in [0, 1]. Until one is set, each
    // close-up takes the band between the in-level panel's boxes of the pop phase on the screen as
    // it is then (PanelFreeBand).
    void SetFreeBand(float bottom, float top);
    // The band of a screen of `size` pixels with `safe` its safe area (origin bottom-left) that
    // LevelLayout's pop-phase boxes (the counters' row above, the bubbles-left counter below) leave
    // free, as viewport heights.
    static glm::vec2 PanelFreeBand(glm::vec2 size, glm::vec4 safe);
    float FreeBottom() const { return m_freeBottom; }
    float FreeTop() const { return m_freeTop; }
    const Pose& RestPose() const { return m_rest; }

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
    Pose m_rest;
    float m_freeBottom = kDefaultFreeBottom;
    float m_freeTop = kDefaultFreeTop;
    bool m_freeBandSet = false;
    Engine::SequenceRef m_move;  // the running focus or rest; a new one replaces it
};
