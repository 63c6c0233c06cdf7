#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Easing shapes for tweens: each maps the elapsed fraction of a tween to the fraction of the way from
// its start value to its end value. The order is part of the API (data may store the index), so new
// shapes go before INTERNAL_Custom.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    // Marks a tween driven by a caller-supplied curve; evaluated here as Linear.
    INTERNAL_Custom,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::INTERNAL_Custom) + 1;

// Back overshoot that gives a 10% dip/overshoot; also the default Elastic amplitude and Flash count.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased fraction for a normalised time t (clamped to [0, 1]). Same as Evaluate(ease, t, 1).
// Exactly 0 at t = 0 and exactly 1 at t = 1 for every ease; Back and Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// Eased fraction at `time` into a tween lasting `duration` (time is clamped to [0, duration]; a
// non-positive duration counts as finished and gives 1).
//  - Back: overshootOrAmplitude is the overshoot s (0 gives a plain cubic).
//  - Elastic: overshootOrAmplitude is the amplitude (below 1 it is raised to 1), period is in the same
//    units as duration; 0 picks duration * 0.3 (duration * 0.45 for InOutElastic).
//  - Flash: overshootOrAmplitude is the number of flashes (rounded, at least 1); the value swings
//    between 0 and 1 that many times and ends on 1. In/Out/InOut ease the timing of the swings.
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0.0f);

// Exact, case-sensitive enumerator names ("Linear", "InQuad", "OutBack", ...).
std::optional<Ease> EaseFromName(std::string_view name);
// Empty for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace Engine
