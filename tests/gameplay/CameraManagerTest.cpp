/*
 * Runs the CameraManager zooms in a real Runtime, stepped in fixed 10 ms frames, and reads the
 * outcome from the camera's field of view. Each test builds its own camera and rig, because the
 * order of creation decides which camera a manager holds and which manager Instance() returns. The
 * SequenceRef that a zoom hands back tells whether it started and whether it still runs.
 */
#include "gameplay/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "gameplay/LevelLayout.h"

namespace {

using Engine::Camera;

constexpr float kDt = 0.01f;

class CameraManagerTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        // Rounded, not truncated: a quotient such as 0.19 / 0.01 can fall just short of 19 in
        // float and would lose a frame.
        const long frames = std::lround(seconds / kDt);
        for (long i = 0; i < frames; ++i) rt.Step(kDt);
    }

    Engine::Runtime rt;
};

TEST_F(CameraManagerTest, EachPhaseWaitsItsDelayThenZoomsLinearly) {
    // The camera has to exist before the manager, which looks for it at creation.
    auto& cameraObject = rt.CreateGameObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(LevelLayout::kCameraFieldOfView);
    auto& rig = rt.CreateGameObject("Camera Rig");
    CameraManager& manager = rig.AddComponent<CameraManager>();
    ASSERT_EQ(CameraManager::Instance(), &manager);
    ASSERT_EQ(manager.GetCamera(), &camera);

    struct Case {
        const char* name;
        Engine::SequenceRef (CameraManager::*zoom)();
        float from, to, delay, time;
    };
    const Case cases[] = {
        {"puzzle", &CameraManager::TweenHeightPuzzle, 60.0f, 70.0f, 0.2f, 1.0f},
        {"pop", &CameraManager::TweenHeightPop, 70.0f, 60.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.SetFieldOfView(c.from);
        const Engine::SequenceRef seq = (manager.*c.zoom)();
        EXPECT_FLOAT_EQ(seq.Duration(), c.delay + c.time);
        // Stops one frame short of the delay: 19 frames for the puzzle zoom, so nothing may have
        // moved yet.
        Run(c.delay - 0.01f);
        EXPECT_FLOAT_EQ(camera.FieldOfView(), c.from);
        // The puzzle zoom now stands at 0.2 + 0.5 = 0.7 s, halfway through its move, so 65 is
        // expected between 60 and 70.
        Run(0.01f + 0.5f * c.time);
        EXPECT_NEAR(camera.FieldOfView(), 0.5f * (c.from + c.to), 1e-3f);
        // Two frames beyond the end, so rounding in the summed frame times cannot leave the
        // sequence running.
        Run(0.5f * c.time + 0.02f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FLOAT_EQ(camera.FieldOfView(), c.to);
    }
}

TEST_F(CameraManagerTest, TheZoomCanBeRetunedAndTheLastManagerCreatedIsTheInstance) {
    auto& cameraObject = rt.CreateGameObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraManager& first = rt.CreateGameObject("rig 1").AddComponent<CameraManager>();
    EXPECT_FLOAT_EQ(first.HeightPuzzle(), 70.0f);
    EXPECT_FLOAT_EQ(first.DelayStartPop(), 0.5f);
    CameraManager& second = rt.CreateGameObject("rig 2").AddComponent<CameraManager>();
    EXPECT_EQ(CameraManager::Instance(), &second);

    second.SetPopZoom(50.0f, 0.2f, 0.0f);
    const Engine::SequenceRef seq = second.TweenHeightPop();
    Run(0.21f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 50.0f);

    rt.Destroy(second.GetGameObject());
    rt.Step(kDt);
    // The first manager is still alive, yet the instance does not fall back to it.
    EXPECT_EQ(CameraManager::Instance(), nullptr);
}

TEST_F(CameraManagerTest, ACameraOnTheSameObjectIsFoundWhenBothAreCreatedTogether) {
    // In one batch the manager comes to life before the camera beside it is enabled.
    auto& rig = rt.CreateGameObject("Game Camera");
    CameraManager* manager = nullptr;
    Camera* camera = nullptr;
    {
        Engine::Runtime::LifecycleBatch batch(rt);
        manager = &rig.AddComponent<CameraManager>();
        camera = &rig.AddComponent<Camera>();
    }
    EXPECT_EQ(manager->GetCamera(), camera);
}

TEST_F(CameraManagerTest, WithoutACameraTheZoomIsAnErrorNotACrash) {
    // The capture starts before the manager is created, since the warning is logged during
    // creation.
    Engine::LogCapture cap;
    CameraManager& manager = rt.CreateGameObject("rig").AddComponent<CameraManager>();
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "CameraManager: no main camera at creation"));
    EXPECT_FALSE(manager.TweenHeightPuzzle());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "CameraManager: no camera to zoom"));

    // A camera that goes away mid-zoom just ends the zoom.
    auto& cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject.AddComponent<Camera>();
    CameraManager& late = rt.CreateGameObject("rig 2").AddComponent<CameraManager>();
    const Engine::SequenceRef seq = late.TweenHeightPop();
    // Half a second of delay plus 0.2 s of movement, so the camera is destroyed while the zoom is
    // changing it.
    Run(0.7f);
    rt.Destroy(cameraObject);
    Run(1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(late.TweenHeightPuzzle());
}

}  // namespace
