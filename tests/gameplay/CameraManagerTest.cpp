#include "gameplay/CameraManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

namespace {

// Where the toy's box lands on screen for a pose: viewport x of its sides, y of its bottom and top.
struct OnScreen {
    float left, right, bottom, top;
};
OnScreen Project(Engine::Runtime& rt, const CameraManager::Pose& pose, float aspect,
                 const Engine::Bounds2D& toy) {
    auto& object = rt.CreateGameObject("Probe");
    object.GetTransform().SetPosition(pose.position);
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(pose.fieldOfView);
    camera.SetMinimumAspect(9.0f / 16.0f);
    const float tall = aspect < 9.0f / 16.0f ? (9.0f / 16.0f) / aspect : 1.0f;
    // The viewport maps by the field of view and the aspect alone, whatever the window.
    const float tanHalf = std::tan(0.5f * pose.fieldOfView * 3.14159265f / 180.0f) * tall;
    const float d = -pose.position.z;
    auto vx = [&](float x) { return 0.5f + 0.5f * (x - pose.position.x) / (d * tanHalf * aspect); };
    auto vy = [&](float y) { return 0.5f + 0.5f * (y - pose.position.y) / (d * tanHalf); };
    rt.Destroy(object);
    return {vx(toy.min.x), vx(toy.max.x), vy(toy.min.y), vy(toy.max.y)};
}

}  // namespace

TEST_F(CameraManagerTest, TheCloseUpFillsTheWidthInsideTheFreeBandAndNeverWidensOrGoesTooDeep) {
    const CameraManager::Pose rest{LevelLayout::CameraPosition(), LevelLayout::kCameraFieldOfView};
    struct Case {
        const char* name;
        Engine::Bounds2D toy;
        float aspect;
        bool widthBound;  // whether the width, not the height or a limit, sets the zoom
    };
    const Case cases[] = {
        {"a wide toy", {{-2.3f, 0.4f}, {2.3f, 3.8f}}, 9.0f / 16.0f, true},
        {"a wide toy on a tall phone", {{-2.3f, 0.4f}, {2.3f, 3.8f}}, 9.0f / 19.5f, true},
        {"a tall toy", {{-1.0f, -0.5f}, {1.0f, 4.5f}}, 9.0f / 16.0f, false},
        {"a tiny toy", {{-0.3f, 2.0f}, {0.3f, 2.4f}}, 9.0f / 16.0f, false},
        {"a toy wider than the screen", {{-5.0f, 1.0f}, {5.0f, 3.0f}}, 9.0f / 16.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraManager::Pose pose =
            CameraManager::FocusPose(rest, c.aspect, 9.0f / 16.0f, c.toy, 0.0f, 0.04f, 0.86f);
        EXPECT_LE(pose.fieldOfView, rest.fieldOfView + 1e-4f);
        const float restTan = std::tan(0.5f * rest.fieldOfView * 3.14159265f / 180.0f);
        const float tan = std::tan(0.5f * pose.fieldOfView * 3.14159265f / 180.0f);
        EXPECT_GE(tan, restTan / CameraManager::kMaxFocusZoom - 1e-5f);
        EXPECT_EQ(pose.position.z, rest.position.z);
        const OnScreen s = Project(rt, pose, c.aspect, c.toy);
        if (c.widthBound) {
            EXPECT_NEAR(s.right - s.left, CameraManager::kFocusWidthShare, 1e-3f);
        } else if (pose.fieldOfView < rest.fieldOfView - 1e-3f) {
            EXPECT_LE(s.right - s.left, CameraManager::kFocusWidthShare + 1e-3f);
        }
        // Centred across, and in the middle of the band up the screen.
        EXPECT_NEAR(s.left + s.right, 1.0f, 1e-3f);
        EXPECT_NEAR(s.bottom + s.top, 0.04f + 0.86f, 1e-3f);
        if (pose.fieldOfView < rest.fieldOfView - 1e-3f &&
            tan > restTan / CameraManager::kMaxFocusZoom + 1e-4f) {
            EXPECT_GE(s.bottom, 0.04f - 1e-3f);
            EXPECT_LE(s.top, 0.86f + 1e-3f);
        }
    }
}

TEST_F(CameraManagerTest, TheCloseUpEasesInAfterItsDelayAndEasesBackToRest) {
    auto& cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject.GetTransform().SetPosition(LevelLayout::CameraPosition());
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(LevelLayout::kCameraFieldOfView);
    CameraManager& manager = cameraObject.AddComponent<CameraManager>();
    const Engine::Bounds2D toy{{-1.6f, 0.6f}, {1.6f, 3.6f}};
    manager.SetFreeBand(0.05f, 0.8f);
    const CameraManager::Pose close =
        CameraManager::FocusPose(manager.RestPose(), camera.Aspect(), camera.MinimumAspect(), toy, 0.0f,
                                 manager.FreeBottom(), manager.FreeTop());
    ASSERT_LT(close.fieldOfView, LevelLayout::kCameraFieldOfView - 1.0f);

    manager.TweenFocus(toy, 0.0f);
    Run(CameraManager::kFocusDelay - 0.02f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), LevelLayout::kCameraFieldOfView);
    Run(CameraManager::kFocusTime + 0.05f);
    EXPECT_NEAR(camera.FieldOfView(), close.fieldOfView, 1e-3f);
    EXPECT_NEAR(glm::distance(cameraObject.GetTransform().Position(), close.position), 0.0f, 1e-4f);

    // A rest asked for halfway through a focus starts from where the camera is.
    manager.TweenRest();
    Run(CameraManager::kRestTime + 0.05f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), LevelLayout::kCameraFieldOfView);
    EXPECT_EQ(cameraObject.GetTransform().Position(), LevelLayout::CameraPosition());
    manager.TweenFocus(toy, 0.0f);
    Run(CameraManager::kFocusDelay + 0.3f);
    manager.TweenRest();
    Run(CameraManager::kRestTime + 0.05f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), LevelLayout::kCameraFieldOfView);
    EXPECT_EQ(cameraObject.GetTransform().Position(), LevelLayout::CameraPosition());
}

// On every checked screen, with no insets and with the deepest notch and home bar, the close-up
// keeps the toy clear of what the panel shows in the pop phase: the counters' row above, the
// bubbles-left counter below. A screen with no room left keeps the defaults.
TEST_F(CameraManagerTest, TheCloseUpKeepsTheToyClearOfThePopPhasesPanelOnEveryCheckedScreen) {
    const CameraManager::Pose rest{LevelLayout::CameraPosition(), LevelLayout::kCameraFieldOfView};
    const glm::vec2 centre = LevelLayout::ToyCenter();
    const glm::vec2 largest(LevelLayout::kMaxToyWidth, LevelLayout::kMaxToyHeight);
    const Engine::Bounds2D toys[] = {
        {centre - 0.5f * largest, centre + 0.5f * largest},                                // the largest
        {centre - glm::vec2(0.8f, 2.2f), centre + glm::vec2(0.8f, 2.2f)},                  // tall and narrow
        {centre - glm::vec2(2.3f, 0.9f), centre + glm::vec2(2.3f, 0.9f)},                  // wide and flat
        {centre - glm::vec2(1.0f, 1.0f) + glm::vec2(0, -0.6f), centre + glm::vec2(1.0f)},  // small, low
    };
    for (const LevelLayout::CheckedScreen& checked : LevelLayout::kCheckedScreens) {
        const glm::vec2 screen = checked.size;
        const float scale = LevelLayout::CanvasScale(screen);
        const glm::vec2 canvas = screen / scale;
        for (const glm::vec2 insets : {glm::vec2(0.0f), glm::vec2(checked.topInset, checked.bottomInset)}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " insets " +
                         std::to_string(insets.x) + "/" + std::to_string(insets.y));
            const glm::vec4 safe{0.0f, insets.y * scale, screen.x, screen.y - (insets.x + insets.y) * scale};
            const glm::vec2 band = CameraManager::PanelFreeBand(screen, safe);
            for (const Engine::Bounds2D& toy : toys) {
                const CameraManager::Pose pose = CameraManager::FocusPose(
                    rest, screen.x / screen.y, 9.0f / 16.0f, toy, 0.0f, band.x, band.y);
                const OnScreen s = Project(rt, pose, screen.x / screen.y, toy);
                EXPECT_LT(pose.fieldOfView, rest.fieldOfView) << "the close-up zooms in";
                for (const LevelLayout::ScreenBox& box : LevelLayout::kPopHudBoxes) {
                    const Engine::Bounds2D r = LevelLayout::CanvasRect(box, canvas, insets.x, insets.y);
                    // In viewport units, y up.
                    const float left = r.min.x / canvas.x, right = r.max.x / canvas.x;
                    const float bottom = 1.0f - r.max.y / canvas.y, top = 1.0f - r.min.y / canvas.y;
                    const bool overlaps =
                        s.left < right && left < s.right && s.bottom < top && bottom < s.top;
                    EXPECT_FALSE(overlaps) << "the toy (" << s.left << ".." << s.right << ", " << s.bottom
                                           << ".." << s.top << ") under the panel's box (" << left << ".."
                                           << right << ", " << bottom << ".." << top << ")";
                }
                EXPECT_GE(s.bottom, insets.y * scale / screen.y) << "above the home bar";
                EXPECT_LE(s.top, 1.0f - insets.x * scale / screen.y) << "below the notch";
            }
        }
    }
    const glm::vec2 none = CameraManager::PanelFreeBand({1080, 1920}, {0, 1500, 1080, 300});
    EXPECT_EQ(none, glm::vec2(CameraManager::kDefaultFreeBottom, CameraManager::kDefaultFreeTop));
}
