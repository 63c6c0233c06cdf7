#include "engine/anim/AnimationPlayhead.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Below this a clip cannot repeat: it plays as a single pass.
constexpr double kMinimumPeriod = 1e-6;

}  // namespace

bool AnimationPlayhead::Advance(const AnimationClip& clip, ClipWrapMode mode, double delta,
                                std::vector<AnimationEvent>& out) {
    const double length = clip.Length();
    const double from = m_time;
    double to = from + delta;
    bool ended = false;
    if (mode == ClipWrapMode::Once) {
        if (delta >= 0.0 && to >= length) {
            to = std::max(from, length);
            ended = true;
        } else if (delta < 0.0 && to <= 0.0) {
            to = std::min(from, 0.0);
            ended = true;
        }
    }
    CollectEvents(clip, mode, from, to, m_includeCurrent, out);
    m_includeCurrent = false;
    m_time = to;
    return ended;
}

void AnimationPlayhead::CollectEvents(const AnimationClip& clip, ClipWrapMode mode, double from, double to,
                                      bool includeFrom, std::vector<AnimationEvent>& out) {
    const auto& events = clip.Events();
    if (events.empty()) return;
    const double length = clip.Length();

    // Occurrences are k * period + offset for k >= 0 (k = 0 only for a single pass), with offsets
    // ascending in [0, period]. A loop's end event sits at offset == period, so it is met at the end
    // of each pass and never at the very start.
    bool periodic = false;
    double period = length;
    const std::size_t count = events.size();
    // offsets[i] and the event it belongs to; at most two per event (ping-pong's way back).
    struct Offset {
        double at;
        std::size_t event;
    };
    Offset small[16];
    std::vector<Offset> large;
    Offset* offsets = small;
    std::size_t offsetCount = 0;
    const std::size_t capacity = mode == ClipWrapMode::PingPong ? 2 * count : count;
    if (capacity > std::size(small)) {
        large.resize(capacity);
        offsets = large.data();
    }
    auto inClip = [&](const AnimationEvent& e) { return e.time >= 0.0f && e.time <= length; };
    for (std::size_t i = 0; i < count; ++i) {
        if (inClip(events[i])) offsets[offsetCount++] = {events[i].time, i};
    }
    if (mode == ClipWrapMode::Loop && length > kMinimumPeriod) {
        periodic = true;
    } else if (mode == ClipWrapMode::PingPong && length > kMinimumPeriod) {
        periodic = true;
        period = 2.0 * length;
        // The way back meets the events in reverse; those at the turning points were met already.
        for (std::size_t i = count; i-- > 0;) {
            const double t = events[i].time;
            if (inClip(events[i]) && t > 0.0 && t < length) offsets[offsetCount++] = {period - t, i};
        }
    }
    if (offsetCount == 0) return;

    auto take = [&](double u, bool forward) {
        if (forward) return (u > from || (includeFrom && u == from)) && u <= to;
        return (u < from || (includeFrom && u == from)) && u >= to;
    };
    const bool forward = to >= from;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    if (hi < 0.0) return;
    long firstCycle = 0;
    long lastCycle = 0;
    if (periodic) {
        firstCycle = std::max(0L, static_cast<long>(std::floor(lo / period)) - 1);
        lastCycle = std::max(0L, static_cast<long>(std::floor(hi / period)));
    }
    if (forward) {
        for (long k = firstCycle; k <= lastCycle; ++k) {
            for (std::size_t j = 0; j < offsetCount; ++j) {
                const double u = static_cast<double>(k) * period + offsets[j].at;
                if (take(u, true)) out.push_back(events[offsets[j].event]);
            }
        }
    } else {
        for (long k = lastCycle; k >= firstCycle; --k) {
            for (std::size_t j = offsetCount; j-- > 0;) {
                const double u = static_cast<double>(k) * period + offsets[j].at;
                if (take(u, false)) out.push_back(events[offsets[j].event]);
            }
        }
    }
}

}  // namespace Engine
