/*
 * Steps a Runtime by hand and compares tweened transforms and a camera's field of view with values
 * worked out in advance. A test creates its objects, starts tweens on them, advances time in fixed
 * steps and reads the object back. Linear easing is set wherever a value part of the way is
 * checked, because those numbers assume even progress; where just the end counts, the default ease
 * is left in place. The later tests are about lifetime: what happens to a tween once the object it
 * moves is destroyed.
 */
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// Compares component by component, so an error on one axis cannot hide behind the other two.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

// Same rotation (q and -q are the same turn); 1e-6 is well under a tenth of a degree.
void ExpectRotation(const glm::quat& actual, const glm::vec3& expectedDegrees) {
    const glm::quat expected = Transform::EulerToQuat(expectedDegrees);
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-6f)
        << "got euler (" << Transform::QuatToEuler(actual).x << "," << Transform::QuatToEuler(actual).y << ","
        << Transform::QuatToEuler(actual).z << ")";
}

// Gives each test its own Runtime, which creates the objects and advances the tweens. The
// references from Make point into objects of that runtime, so they must not be used after the
// object is destroyed and flushed.
class TransformTweenTest : public ::testing::Test {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return rt.CreateGameObject(name, parent).GetTransform();
    }
    // The default frame is a quarter of a second, which a float holds exactly. Whole numbers of
    // frames therefore land on the durations used here without rounding: two frames end a 0.5 s
    // tween, four a 1 s one.
    void Step(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
    Runtime rt;
};

TEST_F(TransformTweenTest, PositionTweensWorkInLocalOrWorldSpace) {
    Transform& parent = Make("board");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    Transform& local = Make("local", &parent);
    Transform& world = Make("world", &parent);
    Tweens::LocalPosition(local, {1, 2, 3}, 0.5f).SetEase(Ease::Linear);
    Tweens::Position(world, {4, 4, 4}, 0.5f).SetEase(Ease::Linear);
    Step(1);
    ExpectNear(local.LocalPosition(), {0.5f, 1, 1.5f});
    // The child starts at the parent's position, (10, 0, 0), so halfway to (4, 4, 4) is (7, 2, 2).
    ExpectNear(world.Position(), {7, 2, 2});
    Step(1);
    ExpectNear(local.LocalPosition(), {1, 2, 3});
    ExpectNear(world.Position(), {4, 4, 4});
    // The world target seen from the parent: subtract its position and divide by its scale, so x
    // is (4 - 10) / 2 = -3 and y and z are 4 / 2 = 2.
    ExpectNear(world.LocalPosition(), {-3, 2, 2});
}

// Runs the nine single-axis factories through one body. They share a signature, so a case needs
// just the factory, the matching getter and the index of the axis that may change.
TEST_F(TransformTweenTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
    using Make1 = std::function<TweenRef(Transform&, float, float)>;
    using Read = std::function<glm::vec3(const Transform&)>;
    const Read localPos = [](const Transform& t) { return t.LocalPosition(); };
    const Read worldPos = [](const Transform& t) { return t.Position(); };
    const Read scale = [](const Transform& t) { return t.LocalScale(); };
    struct Case {
        std::string name;
        Make1 make;
        Read read;
        int axis;
    };
    const std::vector<Case> cases = {
        {"LocalPositionX", Tweens::LocalPositionX, localPos, 0},
        {"LocalPositionY", Tweens::LocalPositionY, localPos, 1},
        {"LocalPositionZ", Tweens::LocalPositionZ, localPos, 2},
        // The parent is turned, so world axes differ from local ones.
        {"PositionX", Tweens::PositionX, worldPos, 0},
        {"PositionY", Tweens::PositionY, worldPos, 1},
        {"PositionZ", Tweens::PositionZ, worldPos, 2},
        {"LocalScaleX", Tweens::LocalScaleX, scale, 0},
        {"LocalScaleY", Tweens::LocalScaleY, scale, 1},
        {"LocalScaleZ", Tweens::LocalScaleZ, scale, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Make("parent");
        parent.SetLocalEulerAngles({0, 0, 90});
        Transform& t = Make("piece", &parent);
        t.SetLocalPosition({2, 3, 4});
        t.SetLocalScale({2, 3, 4});
        // Read before the tween starts, so the two other axes keep their starting values in the
        // expectation. For the world cases the quarter turn makes local (2, 3, 4) read as (-3, 2,
        // 4), and PositionX must end at (9, 2, 4) even though that changes the local y.
        glm::vec3 expected = c.read(t);
        expected[c.axis] = 9;
        c.make(t, 9, 0.5f);
        Step(2);
        ExpectNear(c.read(t), expected);
    }
}

TEST_F(TransformTweenTest, TweensOfDifferentAxesCombine) {
    Transform& t = Make("piece");
    Tweens::LocalScaleX(t, 3, 0.5f).SetEase(Ease::Linear);
    Tweens::LocalScaleY(t, 5, 1.0f).SetEase(Ease::Linear);
    Step(1);
    // After 0.25 s, x is halfway from 1 to 3 and y a quarter of the way from 1 to 5, so both are
    // 2. A tween that wrote back the whole vector from its start would undo the other one.
    ExpectNear(t.LocalScale(), {2, 2, 1});
    Step(3);
    ExpectNear(t.LocalScale(), {3, 5, 1});
    // A single number is the target for all three axes, which here start from different values (3,
    // 5, 1).
    Tweens::LocalScale(t, 0.5f, 0.25f);
    Step(1);
    ExpectNear(t.LocalScale(), glm::vec3(0.5f));
}

TEST_F(TransformTweenTest, FastRotationTakesTheShortestWay) {
    // 350 -> 10 turns +20 through 0; the long way would pass 180 at the midpoint.
    Transform& euler = Make("euler");
    // The Euler and the quaternion overloads get the same turn and must agree on every frame.
    Transform& quat = Make("quat");
    euler.SetLocalEulerAngles({0, 350, 0});
    quat.SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotation(euler, glm::vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    Tweens::LocalRotation(quat, Transform::EulerToQuat({0, 10, 0}), 1).SetEase(Ease::Linear);
    // The turn of 20 degrees takes four frames, 5 degrees each: 355, 360 (the same as 0), 5, 10.
    const float expected[] = {355, 0, 5, 10};
    for (float y : expected) {
        SCOPED_TRACE(y);
        Step(1);
        ExpectRotation(euler.LocalRotation(), {0, y, 0});
        ExpectRotation(quat.LocalRotation(), {0, y, 0});
    }
}

TEST_F(TransformTweenTest, FullTurnRotationSpinsThroughEveryAngle) {
    Transform& spin = Make("spin");
    Transform& fast = Make("fast");
    Tweens::LocalRotation(spin, {0, 720, 0}, 2, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // The same end as a plain rotation is where it already is, so it never moves.
    Tweens::LocalRotation(fast, {0, 720, 0}, 2).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        Step(1);
        // 720 degrees in 2 s is 90 a frame. Frames 4 and 8 look like the start, so it is the
        // frames between them that prove the object really spins.
        ExpectRotation(spin.LocalRotation(), {0, 90.0f * frame, 0});  // 360 at half time
        ExpectRotation(fast.LocalRotation(), {0, 0, 0});
    }
}

TEST_F(TransformTweenTest, WorldRotationUnderATurnedParent) {
    Transform& parent = Make("parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& child = Make("child", &parent);
    Tweens::Rotation(child, glm::vec3(0, 180, 0), 0.5f);
    Step(2);
    ExpectRotation(child.Rotation(), {0, 180, 0});
    // Both turns are about y, so the parent's 90 is taken off the world angle: 180 - 90 = 90.
    ExpectRotation(child.LocalRotation(), {0, 90, 0});
}

TEST_F(TransformTweenTest, IncrementalRotationKeepsTurning) {
    Transform& t = Make("wheel");
    Tweens::LocalRotation(t, glm::vec3(0, 90, 0), 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Step(6);
    // Incremental loops add up: 1.5 s is one whole loop of 90 plus half of the next, 135. Starting
    // each loop over from zero would give 45 here.
    ExpectRotation(t.LocalRotation(), {0, 135, 0});
    Step(6);
    ExpectRotation(t.LocalRotation(), {0, 270, 0});
}

TEST_F(TransformTweenTest, RelativeAndFromUseTheValueAtTheStart) {
    Transform& t = Make("piece");
    t.SetLocalPosition({1, 0, 0});
    t.SetLocalScale(glm::vec3(1.5f));
    Tweens::LocalPositionX(t, 2, 0.5f).SetRelative().SetDelay(0.25f);
    // SetFrom swaps the direction: the given value becomes the start and the current scale the
    // end. The scale runs from 0 to 1.5 and is 0.75 after half of its time.
    Tweens::LocalScale(t, 0.0f, 0.5f).SetFrom().SetEase(Ease::Linear);
    t.SetLocalPosition({4, 0, 0});  // before the start: the offset applies to this
    Step(1);
    ExpectNear(t.LocalScale(), glm::vec3(0.75f));
    // The position needs three frames in all, one for the delay and two for the move, and ends at
    // 4 + 2 = 6.
    Step(2);
    ExpectNear(t.LocalPosition(), {6, 0, 0});
    ExpectNear(t.LocalScale(), glm::vec3(1.5f));
}

TEST_F(TransformTweenTest, DestroyedTransformEndsItsTweensSilently) {
    Transform& t = Make("piece");
    Transform& other = Make("other");
    int callbacks = 0;
    // Counts completion and kill alike, because destruction must trigger neither.
    auto count = [&] { ++callbacks; };
    TweenRef own = Tweens::LocalPosition(t, {5, 5, 5}, 1).OnComplete(count).OnKill(count);
    // Retargeted elsewhere, it still must not touch the destroyed transform it moves.
    TweenRef retargeted = Tweens::LocalScaleX(t, 5, 1).SetTarget(other).OnComplete(count).OnKill(count);
    Step(1);
    rt.Destroy(t.GetGameObject());
    // Four frames make up the full second, the moment both tweens would have completed. Since
    // other is still alive, the retargeted tween can only have ended because of the transform it
    // moves.
    Step(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(retargeted.IsActive());
}

// Completing a tween that has not started runs its start callback first; if that destroys the
// transform outright, the jump to the end value must not write to it.
TEST_F(TransformTweenTest, ATransformDestroyedByTheStartCallbackIsNotWrittenTo) {
    Transform& t = Make("piece");
    int completed = 0;
    TweenRef tween = Tweens::LocalPositionY(t, 3, 1).OnStart([&] {
        // Destroying alone may leave the object in place until the end of the frame. The flush
        // removes it inside the callback, so t is dangling by the time Complete goes on.
        rt.Destroy(t.GetGameObject());
        rt.FlushDestroyed();
    });
    tween.OnComplete([&] { ++completed; });
    // No frame has run yet, so the start callback fires inside this call.
    tween.Complete();
    EXPECT_FALSE(tween.IsActive());
    Step(2);
    EXPECT_EQ(rt.Find("piece"), nullptr);
}

}  // namespace
}  // namespace Engine

namespace {

// Field of view follows the same pattern: 60 to 40 over one second is 50 after two quarter-second
// frames.
TEST(CameraTweenTest, FieldOfViewTweensAndStopsWithTheCamera) {
    Engine::Runtime rt;
    auto& cam = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    cam.SetFieldOfView(60);
    auto t = Engine::Tweens::FieldOfView(cam, 40, 1.0f).SetEase(Engine::Ease::Linear);
    rt.Step(0.25f);
    rt.Step(0.25f);
    EXPECT_NEAR(cam.FieldOfView(), 50.0f, 0.5f);
    rt.Destroy(cam.GetGameObject());
    // Only 0.7 s have passed after these two frames, so the tween ends because its camera is gone
    // and not because its time is up.
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
