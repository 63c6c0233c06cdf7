/*
 * Checks the easing curves, which turn elapsed time into progress from 0 to 1, together with the
 * lookup between eases and their names. Evaluate is called with normalised time alone, or with
 * time, duration and up to two shape parameters. The first parameter is the overshoot for Back,
 * the amplitude for Elastic and the number of flashes for Flash; the second is the Elastic period.
 * Some tests compare with hand-worked values, while others check rules such as fixed ends,
 * clamping and mirror symmetry over whole groups of eases.
 */
#include "engine/tweens/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Casts every number from 0 to kEaseCount - 1, so the enum values must stay contiguous and start
// at 0. A new ease inside that range is then covered by the loops below without further work.
std::vector<Ease> AllEases() {
    std::vector<Ease> eases;
    for (int i = 0; i < kEaseCount; ++i) eases.push_back(static_cast<Ease>(i));
    return eases;
}

std::string Label(Ease ease) {
    return std::string(EaseName(ease));
}

TEST(EaseTest, KnownValues) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An InOut curve is the In curve at half scale, run at double speed: InOutQuad at 0.25 is 0.5
    // * 0.5^2 = 0.125. OutBounce consists of four parabolas and has a sample in each later one, at
    // 0.5, 0.8 and 0.98. The second gives 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and
    // InBounce at 0.5 is 1 minus that, 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::INTERNAL_Custom, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4.0f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(pi / 4.0f))},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, 0.5f * (1.0f - std::sqrt(0.75f))},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.98f, 0.989275f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.25f * (0.5f * 2.70158f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1.0f - 0.25f * (0.5f * 2.70158f - 1.70158f)},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << Label(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndApproachesSmoothly) {
    for (Ease ease : AllEases()) {
        // Exact comparison: a finished tween has to land on its target without a rounding error.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << Label(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << Label(ease);
        // The pinned ends must not hide a formula that misses them: just inside, the curve is close.
        // (InExpo and Elastic sit ~0.002 off their end there by nature; Circ leaves its end vertically.)
        EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f) << Label(ease);
        // The limit of 0.01 leaves room for the steepest end: InCirc is still sqrt(2e-5), about
        // 0.0045, short of 1 here.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-5f), 1.0f, 0.01f) << Label(ease);
    }
}

TEST(EaseTest, NormalisedTimeIsClamped) {
    for (Ease ease : AllEases()) {
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << Label(ease);
        EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << Label(ease);
        // NaN compares false with every number, so a clamp built from plain comparisons can let it
        // through. It has to count as time 0.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << Label(ease);
    }
}

// Out is In played backwards, and InOut is point-symmetric about (0.5, 0.5). Catches sign and
// offset slips in the mirrored halves. Elastic is excluded: its phase offset breaks the mirror for
// amplitudes above 1.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
        {Ease::InFlash, Ease::OutFlash},
    };
    // Linear and Flash are listed too, because each is its own mirror image.
    const Ease inOuts[] = {Ease::Linear,     Ease::InOutSine,   Ease::InOutQuad, Ease::InOutCubic,
                           Ease::InOutQuart, Ease::InOutQuint,  Ease::InOutExpo, Ease::InOutCirc,
                           Ease::InOutBack,  Ease::InOutBounce, Ease::Flash,     Ease::InOutFlash};
    // Takes ten samples from 0.05 to 0.95 and so stays clear of the pinned ends. For example,
    // OutQuad at 0.25 is 0.4375, which is 1 minus InQuad at 0.75, 0.5625.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
        for (const auto& [in, out] : pairs) {
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << Label(out) << " at " << t;
        }
        for (Ease ease : inOuts) {
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-5f)
                << Label(ease) << " at " << t;
        }
    }
}

TEST(EaseTest, BackOvershootsAndItsParameterControlsHowFar) {
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
    // The classic dip of the default overshoot is about 10% of the change.
    float deepest = 0.0f;
    // InBack is t^2 * ((s + 1) * t - s), lowest at t = 2s / (3(s + 1)). With s = 1.70158 that is t
    // = 0.42 and a value of -0.1, which steps of 0.001 come close enough to find.
    for (float t = 0.0f; t <= 1.0f; t += 0.001f) deepest = std::min(deepest, Evaluate(Ease::InBack, t));
    EXPECT_NEAR(deepest, -0.1f, 0.001f);

    // s = 0 turns InBack into a plain cubic; a larger s dips deeper.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
    // At t = 0.2 an overshoot of 3 gives 0.04 * (0.8 - 3) = -0.088, against about -0.046 for the
    // default.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f, 1.0f, 3.0f), Evaluate(Ease::InBack, 0.2f));
}

TEST(EaseTest, ElasticRingsAroundTheTarget) {
    EXPECT_EQ(Evaluate(Ease::OutElastic, 1.0f), 1.0f);
    float highest = 0.0f;
    float lowest = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        highest = std::max(highest, Evaluate(Ease::OutElastic, t));
        lowest = std::min(lowest, Evaluate(Ease::InElastic, t));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);

    // With amplitude 1 the shape reduces to 1 - 2^(-10t) cos(2 pi t / period); below 1 it is raised to 1.
    const float pi = std::numbers::pi_v<float>;
    for (float t : {0.1f, 0.25f, 0.6f}) {
        // 0.3 is the period used when none is passed. At t = 0.1 the cosine is -0.5 and the decay
        // is 2^-1, so the curve is at 1 + 0.25 = 1.25, above its target.
        const float expected = 1.0f - std::exp2(-10.0f * t) * std::cos(2.0f * pi * t / 0.3f);
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 1.0f, 1.0f), expected, 1e-5f) << t;
        // An amplitude of 0.5 must give the same curve as 1, which shows the raising to 1.
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 1.0f, 0.5f), expected, 1e-5f) << t;
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 1.0f, 1.0f, 0.5f),
                    1.0f - std::exp2(-10.0f * t) * std::cos(2.0f * pi * t / 0.5f), 1e-5f)
            << t;
    }
}

// The form with a duration must agree with the normalised one at the same fraction: 1.25 of 2.5 is
// the same as 0.5. A duration of 0 needs its own answer, since 0 / 0 would be NaN and would count
// as the start instead of the end.
TEST(EaseTest, TimeFormScalesByDuration) {
    for (Ease ease : AllEases()) {
        for (float t : {0.0f, 0.15f, 0.5f, 0.8f, 1.0f}) {
            EXPECT_NEAR(Evaluate(ease, t * 2.5f, 2.5f), Evaluate(ease, t), 1e-5f)
                << Label(ease) << " at " << t;
        }
        EXPECT_EQ(Evaluate(ease, -1.0f, 2.0f), 0.0f) << Label(ease);
        EXPECT_EQ(Evaluate(ease, 3.0f, 2.0f), 1.0f) << Label(ease);
        // A tween with no length is already finished.
        EXPECT_EQ(Evaluate(ease, 0.0f, 0.0f), 1.0f) << Label(ease);
    }
    // The period is in the same units as the duration: 0.6s over 2s is the default 0.3 over 1.
    for (float t : {0.1f, 0.4f, 0.7f}) {
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t * 2.0f, 2.0f, kDefaultOvershoot, 0.6f),
                    Evaluate(Ease::OutElastic, t), 1e-5f);
        // InOutElastic has a longer default period, 0.45 over a duration of 1, so 0.9 matches it
        // over a duration of 2.
        EXPECT_NEAR(Evaluate(Ease::InOutElastic, t * 2.0f, 2.0f, kDefaultOvershoot, 0.9f),
                    Evaluate(Ease::InOutElastic, t), 1e-5f);
    }
}

TEST(EaseTest, FlashSwingsTheGivenNumberOfTimesAndEndsOnTheTarget) {
    struct Case {
        Ease ease;
        float flashes;
        float t;
        float expected;
    };
    // A count of n gives 2n - 1 straight runs, up and down in turn, and the last one goes up to
    // the target. With 3 flashes each of the five runs takes 0.2, so the value is 1 at 0.2, 0 at
    // 0.4 and 1 at 0.6. InFlash with 2 has three runs and eases 0.5 to 0.25, which is 0.75 of the
    // way up the first.
    const Case cases[] = {
        {Ease::Flash, 1.0f, 0.4f, 0.4f},                      // one flash is a straight run
        {Ease::Flash, kDefaultOvershoot, 1.0f / 3.0f, 1.0f},  // default rounds to two flashes
        {Ease::Flash, kDefaultOvershoot, 0.5f, 0.5f},
        {Ease::Flash, kDefaultOvershoot, 2.0f / 3.0f, 0.0f},
        {Ease::Flash, 3.0f, 0.2f, 1.0f},
        {Ease::Flash, 3.0f, 0.4f, 0.0f},
        {Ease::Flash, 3.0f, 0.6f, 1.0f},
        {Ease::Flash, 0.0f, 0.4f, 0.4f},      // nonsense counts fall back to one flash
        {Ease::InFlash, 2.0f, 0.5f, 0.75f},   // eased timing: a quarter through the swings at half time
        {Ease::OutFlash, 2.0f, 0.5f, 0.25f},  // three quarters through: on the way up again
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t, 1.0f, c.flashes), c.expected, 1e-5f)
            << Label(c.ease) << " x" << c.flashes << " at " << c.t;
    }
    // Unlike Back and Elastic, these curves may not leave the range from 0 to 1, and no tolerance
    // is allowed.
    for (Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const float v = Evaluate(ease, t, 1.0f, 4.0f);
            EXPECT_GE(v, 0.0f) << Label(ease) << " at " << t;
            EXPECT_LE(v, 1.0f) << Label(ease) << " at " << t;
        }
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (Ease ease : AllEases()) {
        const std::string_view name = EaseName(ease);
        ASSERT_FALSE(name.empty()) << static_cast<int>(ease);
        EXPECT_EQ(EaseFromName(name), ease) << name;
    }
    // The loop above would also pass if two names were swapped in both directions, so a few
    // spellings are fixed here.
    EXPECT_EQ(EaseName(Ease::OutBack), "OutBack");
    EXPECT_EQ(EaseName(Ease::InOutFlash), "InOutFlash");
    EXPECT_EQ(EaseFromName("InQuad"), Ease::InQuad);
}

TEST(EaseTest, UnknownNamesAreRejected) {
    // The match is exact: case counts, spaces are not trimmed, and neither a part of a name nor a
    // longer one is accepted.
    for (std::string_view name : {"", "linear", "Quad", "InQuad ", "OutBounceX", "Ease.Linear"}) {
        EXPECT_EQ(EaseFromName(name), std::nullopt) << '"' << name << '"';
    }
    // kEaseCount is one past the last ease and has no name.
    EXPECT_TRUE(EaseName(static_cast<Ease>(kEaseCount)).empty());
}

}  // namespace
}  // namespace Engine
