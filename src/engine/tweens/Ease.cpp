/*
 * Turns elapsed tween time into an eased fraction, and converts eases to and from their names. The
 * longer Evaluate divides time and period by the duration, settles the ends and unusable input
 * itself, and passes only the open interval (0, 1) to EvaluateInterior, which picks the formula.
 * Many Out shapes mirror their In shape as 1 - f(1 - t). No state is kept between calls, so a
 * result depends on the arguments alone.
 */
#include "engine/tweens/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;

// Indexed by the numeric value of Ease, so the order must match the enum. A name left out still
// compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash", "INTERNAL_Custom",
};

// Four pieces of equally curved parabolas. Because k = d * d, neighbours meet at 1: at t = 2/d the
// second gives k * (0.5/d)^2 + 0.75 = 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Phase offset that makes the decaying sine start (or end) exactly on the target; p is the period
// as a fraction of the duration.
float ElasticPhase(float& amplitude, float p) {
    // asin has no real result above 1, so a smaller amplitude is raised, in the caller's variable
    // too, since the formulas multiply by it. At exactly 1 both paths give p / 4.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return p / 4.0f;
    }
    return p / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    const float s = ElasticPhase(a, p);
    // Time now runs from -1 to 0, so the growing envelope reaches 1 at the end, where the phase
    // makes the result exactly a * (1 / a) = 1.
    t -= 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    const float s = ElasticPhase(a, p);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    const float s = ElasticPhase(a, p);
    // u runs -1..1 over the whole tween, so the period stays relative to the full duration.
    const float u = 2.0f * t - 1.0f;
    // At u = 0 the wave is -1, so both branches below give 0.5 and the halves join.
    const float wave = a * std::sin((u - s) * kTwoPi / p);
    if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave;
    return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

// Rises to 1 `flashes` times with straight swings back to 0 in between, ending on 1.
float FlashWave(float t, float flashes) {
    // Capped so a silly count cannot overflow the swing index; NaN counts as one flash.
    const float count = flashes >= 1.0f ? std::round(std::min(flashes, 10000.0f)) : 1.0f;
    // Each flash but the last needs a swing up and one down: 3 flashes make 5 swings, and the odd
    // total makes the last one rise. At t = 0.5, u is 2.5, so swing 2 is rising and gives 0.5.
    const float swings = 2.0f * count - 1.0f;
    const float u = t * swings;
    const float swing = std::min(std::floor(u), swings - 1.0f);  // t == 1 ends the last swing
    const float f = u - swing;
    return std::fmod(swing, 2.0f) == 0.0f ? f : 1.0f - f;
}

// The second half is the first one turned about (0.5, 0.5). For power 2 and t = 0.75, r is 0.5 *
// 0.5 = 0.25 and the result 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) {
        float r = 1.0f;
        for (int i = 0; i < power; ++i) r *= 2.0f * t;
        return 0.5f * r;
    }
    float r = 1.0f;
    for (int i = 0; i < power; ++i) r *= 2.0f - 2.0f * t;
    return 1.0f - 0.5f * r;
}

// t is strictly inside (0, 1) here; p is the Elastic period as a fraction of the duration.
float EvaluateInterior(Ease ease, float t, float s, float p) {
    const float r = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
        case Ease::INTERNAL_Custom:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - r * r;
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - r * r * r;
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - r * r * r * r;
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - r * r * r * r * r;
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, rather than 0 as t nears 0; the exact start comes from
            // Evaluate.
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - r * r);
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, s, p);
        case Ease::OutElastic:
            return OutElastic(t, s, p);
        case Ease::InOutElastic:
            return InOutElastic(t, s, p);
        case Ease::InBack:
            // The last factor is negative until t = s / (s + 1), about 0.63 for the default s,
            // which makes the dip below 0.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so a larger overshoot keeps the dip near 10% for
            // the default s.
            const float k = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
            return FlashWave(t, s);
        case Ease::InFlash:
            return FlashWave(t * t, s);
        case Ease::OutFlash:
            return FlashWave(1.0f - r * r, s);
        case Ease::InOutFlash:
            return FlashWave(InOutPower(t, 2), s);
    }
    // Reached only by a value outside the enumeration, which plays as Linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, 1.0f);
}

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    // Negated so that a NaN duration also counts as finished; duration <= 0 would let it through.
    if (!(duration > 0.0f)) return 1.0f;
    const float t = time / duration;
    // Pinned ends so a finished tween lands exactly on its end value (and NaN time counts as start).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float p = period / duration;
    // Zero, negative and NaN periods all take the default. A period of 0.5 in a 2 second tween is
    // kept as 0.25.
    if (!(p > 0.0f)) p = ease == Ease::InOutElastic ? 0.45f : 0.3f;
    return EvaluateInterior(ease, t, overshootOrAmplitude, p);
}

// Relies on kNames being in enum order, as the matching index is cast straight to Ease.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    // An Ease can hold any integer cast to it, so the index is checked before it reaches the
    // array.
    if (index < 0 || index >= kEaseCount) return {};
    return kNames[static_cast<size_t>(index)];
}

}  // namespace Engine
