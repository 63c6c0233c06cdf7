/*
 * Checks how Camera converts between world, screen and viewport space, how its matrices agree with
 * those conversions, and which camera Camera::Main returns. The fixture's Runtime holds the camera
 * objects and the Screen module, whose size sets the aspect. Expected points are built from the
 * camera's Transform axes or from trigonometry, so a conversion is held against an independent
 * answer as well as against its own inverse. Tests that walk the poses destroy each camera and
 * step the runtime before making the next one.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace {

using Engine::Camera;
using Engine::Runtime;
using Engine::Transform;

// The tolerance applies to each axis separately, not to the distance between the points, and the
// glm::all makes one axis out of range enough to fail.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

// Angles are in degrees, as SetEulerAngles takes them.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
};

// Placements a camera takes: straight, looking down at the table, turned and rolled.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 12, -8}, {55, 0, 0}},
    {{3, -2, 7}, {-20, 135, 10}},
    {{-40, 5, 100}, {5, 270, 90}},
};

class CameraTest : public testing::Test {
protected:
    // The default name is the one Camera::Main prefers, so a test about that choice has to pass
    // other names. The runtime owns the object, and the returned reference must not be used once
    // the object is destroyed.
    Camera& MakeCamera(const Pose& pose, const char* name = "Main Camera") {
        auto& go = rt.CreateGameObject(name);
        go.GetTransform().SetPosition(pose.position);
        go.GetTransform().SetEulerAngles(pose.euler);
        return go.AddComponent<Camera>();
    }

    Runtime rt;
};

TEST_F(CameraTest, DefaultsAndAspectFromTheScreen) {
    Camera& cam = MakeCamera(kPoses[0]);
    EXPECT_FLOAT_EQ(cam.FieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(cam.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam.FarClipPlane(), 1000.0f);
    // No size has been set yet, so this pins the starting screen at 9:16. The pixel coordinates in
    // the tests below count on 1080 by 1920, with the centre at 540, 960.
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);
    rt.Module<Engine::Screen>().SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripAtManyDepthsAndPoses) {
    const glm::vec2 pixels[] = {{0, 0}, {540, 960}, {1080, 1920}, {100, 1700}, {1000, 20}};
    const float depths[] = {0.3f, 1.0f, 7.5f, 250.0f};
    for (const Pose& pose : kPoses) {
        Camera& cam = MakeCamera(pose);
        const Transform& t = cam.GetTransform();
        for (const auto& px : pixels) {
            for (float depth : depths) {
                SCOPED_TRACE(testing::Message() << "pose " << pose.euler.y << " px " << px.x << "," << px.y
                                                << " depth " << depth);
                const glm::vec3 world = cam.ScreenToWorldPoint({px, depth});
                // z is the distance along the camera's forward axis, not along the ray.
                EXPECT_NEAR(glm::dot(world - t.Position(), t.Forward()), depth,
                            1e-4f * std::max(1.0f, depth));
                // Sub-pixel: floats near a camera 100 units out limit it to a few hundredths.
                const glm::vec3 back = cam.WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, px.x, 0.05f);
                EXPECT_NEAR(back.y, px.y, 0.05f);
                EXPECT_NEAR(back.z, depth, 1e-4f * std::max(1.0f, depth));
                // Going through viewport space must reach the same world point as the direct
                // route, and depth has to pass through both conversions unchanged. The tolerance
                // grows with depth because float error does.
                const glm::vec3 viewport = cam.ScreenToViewportPoint({px, depth});
                ExpectNear(cam.ViewportToWorldPoint(viewport), world, 1e-4f * std::max(1.0f, depth));
                ExpectNear(cam.ViewportToScreenPoint(viewport), {px, depth}, 1e-3f);
            }
        }
        // The step lets the destroy finish, so the next pose does not start with the previous
        // camera still around.
        rt.Destroy(cam.GetGameObject());
        rt.Step(0.016f);
    }
}

TEST_F(CameraTest, ScreenCentreIsTheForwardAxis) {
    for (const Pose& pose : kPoses) {
        Camera& cam = MakeCamera(pose);
        const Transform& t = cam.GetTransform();
        const glm::vec2 centre{540, 960};
        ExpectNear(cam.ScreenToWorldPoint({centre, 10.0f}), t.Position() + t.Forward() * 10.0f, 1e-3f);
        const Engine::Ray ray = cam.ScreenPointToRay(centre);
        ExpectNear(ray.direction, t.Forward(), 1e-5f);
        // Rays start on the near plane, not at the camera's position: 0.3 units ahead with the
        // default settings.
        ExpectNear(ray.origin, t.Position() + t.Forward() * cam.NearClipPlane(), 1e-4f);
        ExpectNear(cam.ViewportPointToRay({0.5f, 0.5f}).direction, t.Forward(), 1e-5f);
        const glm::vec3 ahead = cam.WorldToViewportPoint(t.Position() + t.Forward() * 3.0f);
        ExpectNear(ahead, {0.5f, 0.5f, 3.0f}, 1e-5f);
        rt.Destroy(cam.GetGameObject());
        rt.Step(0.016f);
    }
}

TEST_F(CameraTest, EdgesOfTheScreenAtSixtyDegrees) {
    Camera& cam = MakeCamera(kPoses[2]);
    const Transform& t = cam.GetTransform();
    const float depth = 4.0f;
    // Half of the 60 degree vertical field is 30 degrees, so at depth 4 the view reaches 4 * 0.577
    // = 2.31 units up and 2.31 * 0.5625 = 1.30 units sideways.
    const float halfHeight = depth * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    const glm::vec3 centre = t.Position() + t.Forward() * depth;
    // The upper edge lands on y 1920, so screen y grows upwards from the bottom.
    ExpectNear(cam.WorldToScreenPoint(centre + t.Up() * halfHeight), {540, 1920, depth}, 1e-2f);
    ExpectNear(cam.WorldToScreenPoint(centre - t.Right() * halfWidth), {0, 960, depth}, 1e-2f);
    // The ray through the top edge is 30 degrees above the forward axis.
    const Engine::Ray top = cam.ScreenPointToRay({540, 1920});
    // The angle alone would also fit a ray 30 degrees below the axis; the sign check that follows
    // rules that out.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, t.Forward()))), 30.0f, 1e-3f);
    EXPECT_GT(glm::dot(top.direction, t.Up()), 0.0f);
}

// A view laid out for 9:16 keeps its width on a taller phone and grows taller instead; matrices and
// conversions agree on the widened view.
TEST_F(CameraTest, AMinimumAspectKeepsTheWidthOnNarrowerScreens) {
    struct Case {
        int width, height;
        float halfWidth, halfHeight;  // seen at depth 1
    };
    // Half the visible height at depth 1 is 0.577 and half the width at 9:16 is 0.325. On
    // 1080x2400 the width stays and the height grows by 2400 / 1920 to 0.722, which is an
    // effective field of view of about 71.6 degrees.
    const float t30 = std::tan(glm::radians(30.0f));
    const Case cases[] = {
        {1080, 1920, t30 * 9 / 16, t30},                // the layout's own shape
        {1080, 2400, t30 * 9 / 16, t30 * 2400 / 1920},  // taller: as wide, taller
        {1920, 1080, t30 * 1920 / 1080, t30},           // wider: untouched
    };
    Camera& cam = MakeCamera(kPoses[0]);
    cam.SetMinimumAspect(9.0f / 16.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        rt.Module<Engine::Screen>().SetSize(c.width, c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // The camera sits unrotated at the origin, so world coordinates are also view coordinates
        // and this point is the top right corner of the view.
        ExpectNear(cam.WorldToScreenPoint({c.halfWidth, c.halfHeight, 1}), {w, h, 1}, 1e-2f);
        // The opposite corner at depth 2 lies twice as far out as at depth 1.
        ExpectNear(cam.ScreenToWorldPoint({0, 0, 2}), {-2 * c.halfWidth, -2 * c.halfHeight, 2}, 1e-4f);
        const glm::vec4 clip =
            cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(c.halfWidth, c.halfHeight, 1, 1);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-4f);
        EXPECT_NEAR(cam.EffectiveFieldOfView(), glm::degrees(2 * std::atan(c.halfHeight)), 1e-3f);
    }
}

TEST_F(CameraTest, ParentedCameraUsesItsWorldPlacementAndIgnoresScale) {
    auto& rig = rt.CreateGameObject("rig").GetTransform();
    rig.SetPosition({1, 2, 3});
    rig.SetEulerAngles({0, 90, 0});
    rig.SetLocalScale({2, 2, 2});
    auto& go = rt.CreateGameObject("Main Camera", &rig);
    go.GetTransform().SetLocalPosition({0, 0, 1});  // 2 units along +x in the world
    Camera& cam = go.AddComponent<Camera>();
    // The rig's 90 degree yaw turns forward to +x, and its scale stretches the local offset to 2,
    // so the camera stands at (3, 2, 3). Five units ahead is (8, 2, 3); had the scale reached the
    // view as well, the depth would not come out as 5.
    ExpectNear(cam.ScreenToWorldPoint({540, 960, 5}), {8, 2, 3}, 1e-4f);
    ExpectNear(cam.WorldToScreenPoint({8, 2, 3}), {540, 960, 5}, 1e-3f);
}

// The matrices the GL renderer uploads must put things where the conversions say they are.
TEST_F(CameraTest, MatricesAgreeWithTheConversionsAndMapDepthToGlClipSpace) {
    for (const Pose& pose : kPoses) {
        Camera& cam = MakeCamera(pose);
        const Transform& t = cam.GetTransform();
        const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
        // Dividing by w turns clip coordinates into normalized device coordinates, where the
        // visible range is -1 to 1 on each axis.
        auto ndc = [&](const glm::vec3& world) {
            const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
            return glm::vec3(clip) / clip.w;
        };
        const glm::vec3 world = cam.ScreenToWorldPoint({200, 1500, 12});
        const glm::vec3 fromMatrix = ndc(world);
        const glm::vec3 viewport = cam.WorldToViewportPoint(world);
        // Halving and adding 0.5 maps the -1 to 1 range onto the viewport's 0 to 1.
        EXPECT_NEAR(fromMatrix.x * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(fromMatrix.y * 0.5f + 0.5f, viewport.y, 1e-4f);
        // View space is the camera's own axes.
        ExpectNear(glm::vec3(cam.ViewMatrix() * glm::vec4(t.Position() + t.Forward() * 2.0f, 1)), {0, 0, 2},
                   1e-4f);
        ExpectNear(glm::vec3(cam.ViewMatrix() * glm::vec4(t.Position() + t.Up(), 1)), {0, 1, 0}, 1e-4f);
        // The near plane maps to -1 and the far plane to 1, with depth growing in between, so
        // nearer things get the smaller depth value.
        EXPECT_NEAR(ndc(t.Position() + t.Forward() * cam.NearClipPlane()).z, -1.0f, 1e-4f);
        EXPECT_NEAR(ndc(t.Position() + t.Forward() * cam.FarClipPlane()).z, 1.0f, 1e-3f);
        EXPECT_LT(ndc(t.Position() + t.Forward() * 5.0f).z, ndc(t.Position() + t.Forward() * 6.0f).z);

        // A triangle facing the camera (cross(b - a, c - a) towards it) winds clockwise in NDC.
        const glm::vec3 a = t.Position() + t.Forward() * 5.0f;
        const glm::vec3 b = a + t.Up();
        const glm::vec3 c = a + t.Right();
        // Confirms the premise first: the triangle's normal points against the forward axis, back
        // at the camera. Without this the winding check below would prove nothing.
        ASSERT_LT(glm::dot(glm::cross(b - a, c - a), t.Forward()), 0.0f);
        const glm::vec3 na = ndc(a), nb = ndc(b), nc = ndc(c);
        // This is twice the signed area, negative for clockwise with y up. Here b is straight
        // above a and c is to its right, so the first product is about zero and the second is
        // positive, leaving a negative result. A projection that mirrored one axis would flip the
        // sign.
        const float signedArea = (nb.x - na.x) * (nc.y - na.y) - (nc.x - na.x) * (nb.y - na.y);
        EXPECT_LT(signedArea, 0.0f);
        rt.Destroy(cam.GetGameObject());
        rt.Step(0.016f);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera& cam = MakeCamera(kPoses[1]);
    const Transform& t = cam.GetTransform();
    // Depth keeps its sign, so callers can tell a point behind the camera by a negative z.
    EXPECT_NEAR(cam.WorldToScreenPoint(t.Position() - t.Forward() * 2.0f).z, -2.0f, 1e-5f);
    // This point is level with the camera, at depth zero, where a plain perspective divide would
    // give infinity or NaN.
    const glm::vec3 onPlane = cam.WorldToScreenPoint(t.Position() + t.Right());
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(CameraTest, MainPrefersTheNamedCameraThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(kPoses[0], "Overlay");
    Camera& second = MakeCamera(kPoses[0], "Other");
    EXPECT_EQ(Camera::Main(), &first);
    Camera& named = MakeCamera(kPoses[0], "Main Camera");
    EXPECT_EQ(Camera::Main(), &named);

    named.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Deactivating the object takes its camera out of the running just as disabling the component
    // does.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Enabling again puts a camera after those already enabled.
    first.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &second);
    // Being enabled last puts this camera at the end of the order, yet its name still wins over
    // the order.
    named.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &named);

    rt.Destroy(named.GetGameObject());
    rt.Destroy(second.GetGameObject());
    rt.Step(0.016f);
    // With the named camera and the second one gone, the remaining enabled camera is chosen.
    EXPECT_EQ(Camera::Main(), &first);
}

}  // namespace
