#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

// Where one clip's playback is, and which events a move crosses. The time is unwrapped (a looping
// clip's time keeps growing past its length) and kept in double so that events at loop boundaries
// stay exact over long runs.
//
// Crossing rules: a move from a to b fires the occurrences in (a, b] (or [b, a) going backwards),
// each exactly once however long the move; after a start or a jump (SetTime) the first move also
// fires what sits exactly at its starting time, so events at 0 fire when a clip starts. In a loop,
// an event at the end fires once per pass (and one at 0 once per pass as well); in ping-pong, events
// fire on the way out and on the way back, those at the turning points once per turn.
class AnimationPlayhead {
public:
    double Time() const { return m_time; }
    // A jump: nothing between is fired; what sits exactly at `time` fires on the next move.
    void SetTime(double time) {
        m_time = time;
        m_includeCurrent = true;
    }

    // Moves by `delta` seconds of clip time and appends the events crossed, in the order crossed.
    // Returns true when a Once clip reached its end (its start, going backwards); the time then
    // rests there.
    bool Advance(const AnimationClip& clip, ClipWrapMode mode, double delta,
                 std::vector<AnimationEvent>& out);

    // The events whose occurrences lie between `from` and `to` (both included when includeFrom,
    // else `from` excluded), in the order a move from `from` to `to` meets them.
    static void CollectEvents(const AnimationClip& clip, ClipWrapMode mode, double from, double to,
                              bool includeFrom, std::vector<AnimationEvent>& out);

private:
    double m_time = 0.0;
    bool m_includeCurrent = true;
};

}  // namespace Engine
