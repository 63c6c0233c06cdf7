/*
 * Checks what a keyframe curve returns between, at and outside its keys. Curves are built by the
 * factory functions, from a key list or with AddKey, and are then sampled with Evaluate, which
 * relies on the keys being in time order. Times outside the keys go through the pre or post wrap
 * mode first, and a curve clamps until a mode is set. Exact comparisons mostly mark places where a
 * key's own value must come back, tolerances those where a value is interpolated or wrapped.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, LinearCurveIsAStraightLine) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.25f, 3.0f}) {
        EXPECT_NEAR(curve.Evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-4f) << t;
    }
    EXPECT_FLOAT_EQ(curve.Length(), 2.0f);
    // The slope is the rise over the run, (20 - 10) / (3 - 1) = 5, and both facing tangents must
    // hold it for the segment to stay straight.
    EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 5.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, 5.0f);
}

TEST(AnimationCurveTest, EaseInOutIsSymmetricAndFlatAtTheEnds) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 2.0f, 4.0f, 10.0f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 6.0f, 1e-5f);  // midpoint is the mean
    // Values mirrored about the midpoint add up to twice the mean, 2 * 6 = 12.
    for (float d : {0.5f, 1.0f, 1.5f}) {
        EXPECT_NEAR(curve.Evaluate(2.0f - d) + curve.Evaluate(2.0f + d), 12.0f, 1e-4f) << d;
    }
    // Slower than a straight line near the start: zero slope there.
    EXPECT_LT(curve.Evaluate(0.4f), 2.0f + 2.0f * 0.4f);
    EXPECT_NEAR(curve.Evaluate(0.01f), 2.0f, 1e-3f);
    EXPECT_NEAR(curve.Evaluate(3.99f), 10.0f, 1e-3f);
}

// The tangent is a slope per unit time, so it must come out the same whatever the segment length.
TEST(AnimationCurveTest, TangentsAreSlopesPerUnitTime) {
    struct Case {
        float length;
        float outTangent;
        float inTangent;
    };
    // Lengths other than 1 are what matter here: a tangent of 3 taken over the whole segment would
    // show up as a slope of 3 / 4 = 0.75 on the segment of length 4.
    const Case cases[] = {{1.0f, 3.0f, -2.0f}, {4.0f, 3.0f, -2.0f}, {0.25f, -8.0f, 1.0f}};
    for (const Case& c : cases) {
        AnimationCurve curve;
        curve.AddKey({0.0f, 1.0f, 0.0f, c.outTangent});
        curve.AddKey({c.length, 1.0f, c.inTangent, 0.0f});
        // The step scales with the segment, so the one-sided differences stay close to the end
        // keys at each length; the 0.05 tolerance absorbs the bend within that step.
        const float h = c.length * 1e-3f;
        EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, c.outTangent, 0.05f) << c.length;
        EXPECT_NEAR((curve.Evaluate(c.length) - curve.Evaluate(c.length - h)) / h, c.inTangent, 0.05f)
            << c.length;
    }
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysByDefault) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, -3.0f, 2.0f, 7.0f);
    EXPECT_EQ(curve.Evaluate(-100.0f), -3.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), -3.0f);
    EXPECT_EQ(curve.Evaluate(2.001f), 7.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 7.0f);
    EXPECT_EQ(curve.Evaluate(-kInf), -3.0f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    // Either side of the segment marks it as a step.
    const Keyframe leftStep[] = {{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f}, {2.0f, 9.0f}};
    const Keyframe rightStep[] = {{0.0f, 1.0f}, {1.0f, 5.0f, -kInf, 0.0f}, {2.0f, 9.0f}};
    for (const auto& keys : {leftStep, rightStep}) {
        const AnimationCurve curve{keys[0], keys[1], keys[2]};
        EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
        EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
        EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
        EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
        // The next segment is smooth again.
        EXPECT_GT(curve.Evaluate(1.5f), 5.0f);
        EXPECT_LT(curve.Evaluate(1.5f), 9.0f);
    }
}

TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(AnimationCurve().Length(), 0.0f);

    AnimationCurve single;
    single.AddKey({2.0f, 4.5f, 1.0f, 1.0f});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.Evaluate(t), 4.5f) << t;
    EXPECT_EQ(single.Length(), 0.0f);
    // With one key the length is 0, so wrapping has no period to repeat over, and the key's value
    // must still come back.
    single.SetPostWrapMode(WrapMode::Loop);
    single.SetPreWrapMode(WrapMode::PingPong);
    EXPECT_EQ(single.Evaluate(7.0f), 4.5f);
    EXPECT_EQ(single.Evaluate(-7.0f), 4.5f);

    const AnimationCurve flat = AnimationCurve::Constant(0.0f, 5.0f, 3.0f);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 6.0f}) EXPECT_EQ(flat.Evaluate(t), 3.0f) << t;

    // Coincident times in Linear give a jump, not a step-tangent or NaN.
    const AnimationCurve jump = AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 8.0f);
    EXPECT_EQ(jump.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1.0f), 8.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({2.0f, 20.0f});
    curve.AddKey({0.0f, 0.0f});
    curve.AddKey({3.0f, 30.0f});
    curve.AddKey({1.0f, 10.0f});
    ASSERT_EQ(curve.Keys().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(curve.Keys()[i].time, static_cast<float>(i));
    for (float t : {0.0f, 1.0f, 2.0f, 3.0f}) EXPECT_EQ(curve.Evaluate(t), 10.0f * t) << t;
    EXPECT_EQ(curve.Length(), 3.0f);

    // Same order from the constructor.
    const AnimationCurve built{{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}};
    EXPECT_EQ(built.Keys()[1].time, 1.0f);
    EXPECT_EQ(built.Evaluate(1.0f), 10.0f);
}

TEST(AnimationCurveTest, KeysAtTheSameTimeMakeAJump) {
    AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 0.0f}};
    curve.AddKey({1.0f, 100.0f});  // goes after the existing key at 1
    EXPECT_EQ(curve.Keys()[1].value, 5.0f);
    EXPECT_EQ(curve.Keys()[2].value, 100.0f);
    EXPECT_NEAR(curve.Evaluate(0.9999f), 5.0f, 1e-2f);
    EXPECT_EQ(curve.Evaluate(1.0f), 100.0f);
    // A value above 10 halfway along the last segment shows that it starts from the later key's
    // 100, not from 5.
    EXPECT_GT(curve.Evaluate(1.5f), 10.0f);
}

TEST(AnimationCurveTest, WrapModesRepeatTheCurve) {
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
    curve.SetPostWrapMode(WrapMode::Loop);
    curve.SetPreWrapMode(WrapMode::PingPong);
    struct Case {
        float time;
        float expected;
    };
    // The curve spans 1 to 3, so a pass lasts 2. Looping puts 21.5, which is 20.5 past the start,
    // 0.5 into a pass: time 1.5, value 2.5. Mirroring puts -3.5 at 4.5 before the start; out and
    // back lasts 4, which leaves 0.5 and so time 1.5 and value 2.5 again.
    const Case cases[] = {
        {3.0f, 10.0f},  // the last key itself is not wrapped
        {3.5f, 2.5f},   {5.0f, 0.0f},  {6.0f, 5.0f},
        {21.5f, 2.5f},  {0.5f, 2.5f},  // mirrored before the start
        {-1.0f, 10.0f}, {-2.0f, 5.0f}, {-3.5f, 2.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f) << c.time;

    curve.SetPostWrapMode(WrapMode::PingPong);
    curve.SetPreWrapMode(WrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(4.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(curve.Evaluate(6.5f), 7.5f, 1e-4f);
    // Looping backwards counts from the end: 0.5 before the start is time 2.5, hence 7.5 where
    // mirroring gave 2.5.
    EXPECT_NEAR(curve.Evaluate(0.5f), 7.5f, 1e-4f);
    EXPECT_NEAR(curve.Evaluate(-2.0f), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace Engine
