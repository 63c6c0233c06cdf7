#pragma once

#include <initializer_list>
#include <vector>

namespace Engine {

class JsonReader;

// One control point. Tangents are slopes in value per unit time; an infinite tangent on either side
// of a segment makes that segment a step that holds the left key's value.
struct Keyframe {
    float time;
    float value;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What the curve does before its first key (pre) or after its last key (post).
enum class WrapMode { Clamp, Loop, PingPong };

// A scalar curve through keyframes, cubic Hermite between neighbouring keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; they are sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1): both tangents set to the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth start and stop from (t0, v0) to (t1, v1): zero tangents.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Holds `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // From designer data: an array of at least one [time, value] or [time, value, inTangent,
    // outTangent] (a tangent may be "inf" or "-inf", a step). Fails the reading asset otherwise.
    static AnimationCurve Read(const JsonReader& keys);

    // 0 with no keys, the key's value with one. Allocation-free; O(log keys).
    float Evaluate(float time) const;

    // Inserted in time order; a key at the same time as existing ones goes after them, so two keys
    // at one time make a jump (the later key wins at that instant).
    void AddKey(Keyframe key);
    void Clear() { m_keys.clear(); }
    const std::vector<Keyframe>& Keys() const { return m_keys; }

    // Time from the first key to the last; 0 with fewer than two keys.
    float Length() const;
    float StartTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    WrapMode PreWrapMode() const { return m_preWrap; }
    WrapMode PostWrapMode() const { return m_postWrap; }
    void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }

private:
    // Maps a time outside [StartTime, EndTime] back inside according to the wrap modes.
    float WrapTime(float time) const;

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrap = WrapMode::Clamp;
    WrapMode m_postWrap = WrapMode::Clamp;
};

}  // namespace Engine
