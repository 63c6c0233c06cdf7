/*
 * Exercises the scale wobbles and the level tilt of JellyAnimation, which share one current
 * sequence. Starting a drop wobble completes the animation still running, while a grab, a tilt or
 * Kill() stops it where it is. A drop's callback hears true when it completes and then false when
 * it ends, or false alone when it is cut short. Wobble lengths are random within a range, so the
 * tests check just before the shortest and just after the longest possible end.
 */
#include "gameplay/JellyAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"

namespace {

using Engine::Transform;

constexpr float kDt = 0.01f;

class JellyAnimationTest : public ::testing::Test {
protected:
    // A fixed seed makes each run draw the same random lengths and weights, so a failure can be
    // repeated.
    void SetUp() override { Engine::Random::InitState(20261223); }

    Transform& Make(const char* name, const glm::vec3& scale = glm::vec3(1.0f)) {
        Transform& t = rt.CreateGameObject(name).GetTransform();
        t.SetLocalScale(scale);
        return t;
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, so 0.29 s gives 29 frames even if the float division
        // lands slightly below.
        const long frames = std::lround(seconds / kDt);
        for (long i = 0; i < frames; ++i) rt.Step(kDt);
    }
    // Records what a drop wobble's callback hears as "T," and "F,".
    JellyAnimation::CompleteCallback Recorder(std::string& log) {
        // Holds the log by reference, so the string must outlive any call the animation can still
        // make.
        return [&log](bool completed) { log += completed ? "T," : "F,"; };
    }

    Engine::Runtime rt;
};

// With the default tolerance of 0 this demands exact equality, which is how the tests check that a
// wobble ends on its rest scale and not merely near it.
void ExpectScale(const Transform& t, const glm::vec3& expected, float tolerance = 0.0f) {
    EXPECT_NEAR(t.LocalScale().x, expected.x, tolerance);
    EXPECT_NEAR(t.LocalScale().y, expected.y, tolerance);
    EXPECT_NEAR(t.LocalScale().z, expected.z, tolerance);
}

void ExpectRotation(const Transform& t, const glm::vec3& degrees) {
    // Compared as rotations: Euler read-back wraps to [0, 360).
    const glm::quat expected = Transform::EulerToQuat(degrees);
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped. A value of 1 means the two rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), expected)), 1.0f, 1e-6f)
        << "expected (" << degrees.x << ", " << degrees.y << ", " << degrees.z << ")";
}

TEST_F(JellyAnimationTest, GrabWobbleSwingsEveryAxisNearOneAndSettlesAtOne) {
    // A loose piece lies at 0.75; the grab wobble brings it up to full size.
    Transform& piece = Make("piece", glm::vec3(0.75f));
    const Engine::SequenceRef seq = JellyAnimation::TweenJellyTakeAnimation(piece);
    EXPECT_GE(seq.Duration(), 0.7f - 1e-5f);
    EXPECT_LE(seq.Duration(), 0.8f + 1e-5f);

    // Once every first swing is over (0.2 s at most) the axes stay within 3% of 1.
    Run(0.2f);
    // Checks and then advances one frame per round, up to just before the shortest possible end at
    // 0.7 s.
    for (; seq.Elapsed() < 0.69f; Run(kDt)) ExpectScale(piece, glm::vec3(1.0f), 0.03f + 1e-5f);
    EXPECT_TRUE(seq.IsActive());
    // Takes the clock from about 0.69 s to 0.81 s, past the longest possible length of 0.8 s.
    Run(0.12f);
    EXPECT_FALSE(seq.IsActive());
    ExpectScale(piece, glm::vec3(1.0f));
}

TEST_F(JellyAnimationTest, DropWobbleEndsExactlyAtItsRestScaleAndReportsTrueThenFalse) {
    struct Case {
        const char* name;
        glm::vec3 start;
        // The argument passed in and the scale expected at the end are kept apart, because a zero
        // argument means "stay at the current scale" and not "shrink to nothing".
        glm::vec3 restArg;
        glm::vec3 rest;
    };
    const Case cases[] = {
        // A fly-back ends at 0.75 whatever the flight left the scale at.
        {"fly-back", {1.0f, 1.02f, 0.98f}, glm::vec3(0.75f), glm::vec3(0.75f)},
        // The zero vector wobbles about the current scale.
        {"merge", {1.2f, 0.9f, 1.0f}, glm::vec3(0.0f), {1.2f, 0.9f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& piece = Make(c.name, c.start);
        std::string heard;
        const Engine::SequenceRef seq =
            JellyAnimation::TweenJellyFallAnimation(piece, Recorder(heard), c.restArg);
        EXPECT_GE(seq.Duration(), 0.4f - 1e-5f);
        EXPECT_LE(seq.Duration(), 0.5f + 1e-5f);
        // One frame before the shortest length of 0.4 s, where the callback must not have been
        // heard yet. The next run reaches 0.51 s, beyond the longest of 0.5 s.
        Run(0.39f);
        EXPECT_TRUE(seq.IsActive());
        EXPECT_EQ(heard, "");
        Run(0.12f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(heard, "T,F,");
        ExpectScale(piece, c.rest);
    }
}

TEST_F(JellyAnimationTest, IdleWobbleKeepsHeightAndSwingsWidthAndDepthAboutTheScale) {
    const glm::vec3 rest{1.1f, 0.8f, 0.9f};
    Transform& piece = Make("piece", rest);
    const Engine::SequenceRef seq = JellyAnimation::TweenJellyStayAnimation(piece);
    EXPECT_GE(seq.Duration(), 0.7f - 1e-5f);
    EXPECT_LE(seq.Duration(), 0.8f + 1e-5f);
    // 85 frames make 0.85 s, so the loop covers the longest wobble of 0.8 s and a few frames of
    // rest after it.
    for (int frame = 0; frame < 85; ++frame) {
        Run(kDt);
        // Height has to match in every frame, not just at the end, while width and depth may stray
        // by up to 0.03.
        EXPECT_FLOAT_EQ(piece.LocalScale().y, rest.y);
        ExpectScale(piece, rest, 0.03f + 1e-5f);
    }
    EXPECT_FALSE(seq.IsActive());
    ExpectScale(piece, rest);
}

TEST_F(JellyAnimationTest, AnotherJellyAnimationEndsTheRunningDropWobble) {
    // A merge wobble on the toy, cut 0.15 s in by what a player does next.
    struct Case {
        const char* name;
        std::function<void(Transform& other)> interrupt;
        const char* heard;
        bool toyAtRest;  // completed to its end, or left where it was
    };
    const Case cases[] = {
        {"a grab stops it where it is",
         [](Transform& other) { JellyAnimation::TweenJellyTakeAnimation(other); }, "F,", false},
        {"a fly-back start stops it where it is", [](Transform&) { JellyAnimation::Kill(); }, "F,", false},
        {"a tilt stops it where it is",
         [](Transform& other) {
             JellyAnimation::TweenInclineAnimation(other, {1, 0, 0});
         },
         "F,", false},
        {"the next drop completes it first",
         [](Transform& other) { JellyAnimation::TweenJellyFallAnimation(other, {}, glm::vec3(0.75f)); },
         "T,F,", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 rest{1.0f, 1.0f, 1.0f};
        Transform& toy = Make("toy", rest);
        Transform& other = Make("piece", glm::vec3(0.75f));
        std::string heard;
        // No rest scale is passed, so the toy wobbles about the scale it has now, which is 1 on
        // each axis.
        const Engine::SequenceRef merge = JellyAnimation::TweenJellyFallAnimation(toy, Recorder(heard));
        Run(0.15f);
        const glm::vec3 cut = toy.LocalScale();
        // If the toy happened to be at rest at this moment, stopping and completing would look the
        // same and the case would prove nothing.
        ASSERT_NE(cut, rest);

        c.interrupt(other);
        EXPECT_FALSE(merge.IsActive());
        EXPECT_EQ(heard, c.heard);
        // Only the next drop carries the toy on to its rest scale. The other three leave it at the
        // scale it was cut at.
        const glm::vec3 expected = c.toyAtRest ? rest : cut;
        ExpectScale(toy, expected);
        // Nothing moves the toy afterwards, and nothing reports twice.
        Run(1.0f);
        ExpectScale(toy, expected);
        EXPECT_EQ(heard, c.heard);
        // One second outlasts whatever the interruption started, so the shared sequence has to be
        // finished too.
        EXPECT_FALSE(JellyAnimation::Sequence().IsActive());
        rt.Destroy(toy.GetGameObject());
        rt.Destroy(other.GetGameObject());
        // The step carries out the two destructions before the next case creates objects with the
        // same names.
        rt.Step(kDt);
    }
}

TEST_F(JellyAnimationTest, ACallbackThatStartsAnotherWobbleLeavesOnlyTheNewestRunning) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    Engine::SequenceRef fromCallback;
    // Starts a grab wobble from inside the completion of a's drop, at the moment when the drop on
    // c is taking over the shared sequence.
    JellyAnimation::TweenJellyFallAnimation(a, [&](bool completed) {
        if (completed) fromCallback = JellyAnimation::TweenJellyTakeAnimation(b);
    });
    Run(0.1f);
    // Completes a's wobble first, and its callback starts one on b. That newcomer has to be ended
    // as well before c's wobble becomes the current one, or two would run at once.
    const Engine::SequenceRef last = JellyAnimation::TweenJellyFallAnimation(c);
    // Shows that the callback did run with true. Without this the next check could pass on a
    // reference that was never set.
    EXPECT_TRUE(fromCallback);
    EXPECT_FALSE(fromCallback.IsActive());
    EXPECT_EQ(JellyAnimation::Sequence(), last);
    EXPECT_TRUE(last.IsActive());
}

TEST_F(JellyAnimationTest, TiltLeansTheLevelTowardsThePopAndLevelsItWithinSixTenths) {
    // The level root at the toy's centre, upright; pops around it in the table plane.
    const glm::vec3 centre{0.0f, 2.1f, 0.0f};
    struct Case {
        const char* name;
        glm::vec3 pop;
        glm::vec3 tilt;
    };
    // The angle is measured from straight below the centre. Up to 90 degrees the lean is down and
    // grows from 2 to 4, so 45 degrees gives 2 + 45/45 = 3. Beyond 90 it is up and grows from 2 to
    // 4 again, so 135 degrees gives 2 + 45/45 = 3. The y tilt has the same size, positive for a
    // pop on the left and negative otherwise.
    const Case cases[] = {
        {"level with the centre, left (90 degrees)", centre + glm::vec3(-1, 0, 0), {-4, 4, 0}},
        {"level with the centre, right (90 degrees)", centre + glm::vec3(1, 0, 0), {-4, -4, 0}},
        {"straight below", centre + glm::vec3(0, -1, 0), {-2, -2, 0}},
        {"straight above", centre + glm::vec3(0, 1, 0), {4, -4, 0}},
        {"below left at 45 degrees", centre + glm::vec3(-1, -1, 0), {-3, 3, 0}},
        {"above left at 135 degrees", centre + glm::vec3(-1, 1, 0), {3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 angles = JellyAnimation::InclineAngles(centre, {0, 1, 0}, c.pop);
        EXPECT_NEAR(angles.x, c.tilt.x, 1e-4f);
        EXPECT_NEAR(angles.y, c.tilt.y, 1e-4f);
        EXPECT_EQ(angles.z, 0.0f);
    }

    Transform& level = Make("level");
    level.SetLocalPosition(centre);
    const Engine::SequenceRef seq =
        JellyAnimation::TweenInclineAnimation(level, centre + glm::vec3(-1, 0, 0));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
    // The lean takes the first 0.3 s and the return the second, so this is the moment of the full
    // tilt.
    Run(0.3f);
    ExpectRotation(level, {-4, 4, 0});
    // At 0.59 s the tilt is still running, and two frames later, at 0.61 s, it is over.
    Run(0.29f);
    EXPECT_TRUE(seq.IsActive());
    Run(0.02f);
    EXPECT_FALSE(seq.IsActive());
    ExpectRotation(level, {0, 0, 0});
}

TEST_F(JellyAnimationTest, ATiltWhileTiltingStartsFromWhereTheLevelLeans) {
    const glm::vec3 centre{0.0f, 2.1f, 0.0f};
    Transform& level = Make("level");
    level.SetLocalPosition(centre);
    const Engine::SequenceRef first =
        JellyAnimation::TweenInclineAnimation(level, centre + glm::vec3(-1, 0, 0));
    // Half of the 0.3 s lean, so half of (-4, 4) is reached.
    Run(0.15f);
    ExpectRotation(level, {-2, 2, 0});  // halfway, and nowhere near level

    // This pop lies below right at 45 degrees, which makes the new target (-3, -3).
    const Engine::SequenceRef second =
        JellyAnimation::TweenInclineAnimation(level, centre + glm::vec3(1, -1, 0));
    EXPECT_FALSE(first.IsActive());
    // The first tilt was stopped, not completed. Completing it would have put the level upright at
    // once.
    EXPECT_FALSE(first.IsComplete());
    rt.Step(kDt);
    // The new lean picks up at the old one rather than jumping back to level first.
    EXPECT_NEAR(std::abs(glm::dot(level.LocalRotation(), Transform::EulerToQuat({-2, 2, 0}))), 1.0f, 1e-4f);
    // With the single step above this makes 0.3 s, the new tilt's full lean.
    Run(0.29f);
    ExpectRotation(level, {-3, -3, 0});
    Run(0.31f);
    EXPECT_FALSE(second.IsActive());
    ExpectRotation(level, {0, 0, 0});
}

TEST_F(JellyAnimationTest, TheTiltFollowsTheLevelsOwnUpAxis) {
    // A level turned upside down: a pop below it on screen lies above it along its up axis.
    const glm::vec3 centre{0.0f, 2.1f, 0.0f};
    // Against an up axis that points down, this pop is at 180 degrees, so the lean is the full 4
    // upwards.
    EXPECT_NEAR(JellyAnimation::InclineAngles(centre, {0, -1, 0}, centre + glm::vec3(0, -1, 0)).x, 4.0f,
                1e-4f);
    // Level with the pivot is 90 degrees however far out, and on a dome nearer the camera:
    // always the full lean down, never the small lean up.
    for (float dx : {-2.3f, -1.0f, -0.37f, 0.11f, 0.7f, 1.9f}) {
        for (float dz : {0.0f, -0.14f, -0.07f}) {
            const glm::vec3 angles =
                JellyAnimation::InclineAngles(centre, {0, 1, 0}, centre + glm::vec3(dx, 0, dz));
            // Compared exactly, because the size jumps at 90 degrees: an angle rounded to slightly
            // more would turn -4 into about 2. The depth offsets must not change the angle either.
            EXPECT_EQ(angles, glm::vec3(-4, dx < 0 ? 4 : -4, 0)) << dx << ", " << dz;
        }
    }
    // A pop at the pivot itself gets a defined (smallest) tilt rather than NaN angles.
    const glm::vec3 still = JellyAnimation::InclineAngles(centre, {0, 1, 0}, centre);
    // The result equals that of a pop straight below the pivot, an angle of 0.
    EXPECT_EQ(still, glm::vec3(-2, -2, 0));
}

TEST_F(JellyAnimationTest, ATargetDestroyedMidAnimationStopsQuietlyAndHearsOnlyTheEnd) {
    Transform& piece = Make("piece");
    std::string heard;
    const Engine::SequenceRef seq =
        JellyAnimation::TweenJellyFallAnimation(piece, Recorder(heard), glm::vec3(0.75f));
    Run(0.1f);
    rt.Destroy(piece.GetGameObject());
    // Reaches 0.7 s in all, past the longest drop wobble of 0.5 s, so the sequence must have ended
    // even without its target.
    Run(0.6f);
    EXPECT_FALSE(seq.IsActive());
    // No true is heard, since a wobble that lost its target does not count as completed.
    EXPECT_EQ(heard, "F,");

    // Completing or stopping a wobble whose target is gone is just as quiet.
    for (bool completeNext : {true, false}) {
        SCOPED_TRACE(completeNext);
        Transform& level = Make("level");
        JellyAnimation::TweenInclineAnimation(level, {1, 1, 0});
        Run(0.1f);
        rt.Destroy(level.GetGameObject());
        rt.Step(kDt);
        Transform& next = Make("next");
        // A drop tries to complete the orphaned tilt and a grab tries to stop it, so both ways of
        // ending it meet a destroyed target.
        const Engine::SequenceRef after = completeNext ? JellyAnimation::TweenJellyFallAnimation(next)
                                                       : JellyAnimation::TweenJellyTakeAnimation(next);
        Run(1.0f);
        EXPECT_FALSE(after.IsActive());
        ExpectScale(next, glm::vec3(1.0f));
    }
}

TEST_F(JellyAnimationTest, AWobbleOfAWorldThatIsGoneIsNeverHeardFrom) {
    std::string heard;
    {
        // A world of its own, destroyed at the closing brace one frame into the wobble. The log is
        // declared outside, so it can still show a late call.
        Engine::Runtime old;
        Transform& piece = old.CreateGameObject("piece").GetTransform();
        JellyAnimation::TweenJellyFallAnimation(piece, Recorder(heard));
        old.Step(kDt);
    }
    // The shared wobble still names the old world's sequence; replacing it must not call back.
    Engine::Runtime fresh;
    Transform& piece = fresh.CreateGameObject("piece").GetTransform();
    const Engine::SequenceRef seq = JellyAnimation::TweenJellyFallAnimation(piece);
    // 60 frames make 0.6 s, enough for the new wobble to end whatever length it drew.
    for (int i = 0; i < 60; ++i) fresh.Step(kDt);
    EXPECT_EQ(heard, "");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(JellyAnimationTest, RandomUtilitiesStayInTheirRanges) {
    struct Case {
        const char* name;
        std::function<float()> draw;
        float lo, hi;
        bool whole;
    };
    const Case cases[] = {
        {"weight short", [] { return JellyAnimation::RandomWeightShort(); }, 0.95f, 1.05f, false},
        {"weight short about 0.75", [] { return JellyAnimation::RandomWeightShort(0.75f); }, 0.72f, 0.78f,
         false},
        {"weight long", [] { return JellyAnimation::RandomWeightLong(); }, 1.0f, 1.2f, false},
        {"rotate", [] { return JellyAnimation::RandomRotate(); }, -3.0f, 2.0f, true},
        {"time short", [] { return JellyAnimation::RandomTimeShort(); }, 0.1f, 0.2f, false},
        {"time long", [] { return JellyAnimation::RandomTimeLong(); }, 0.4f, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with the bounds swapped, so the first draw already replaces or confirms them.
        float seenLo = c.hi, seenHi = c.lo;
        for (int i = 0; i < 2000; ++i) {
            const float v = c.draw();
            ASSERT_GE(v, c.lo - 1e-6f);
            ASSERT_LE(v, c.hi + 1e-6f);
            if (c.whole) {
                ASSERT_EQ(v, std::round(v));
            }
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the whole range, both ends included for the whole numbers.
        const float slack = c.whole ? 0.0f : 0.02f * (c.hi - c.lo);
        // A continuous range may miss each end by 2% of its width, which is 0.002 for 0.95 to
        // 1.05. Whole numbers get no slack, so both -3 and 2 have to turn up among the 2000 draws.
        EXPECT_LE(seenLo, c.lo + slack);
        EXPECT_GE(seenHi, c.hi - slack);
    }
}

}  // namespace
