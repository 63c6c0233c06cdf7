/*
 * Builds keyframe curves from JSON or code and samples them at a given time. The constructor and
 * AddKey keep the keys in time order, which Evaluate needs for its binary search. Evaluate passes
 * a time outside the keys through WrapTime, then holds an end value or interpolates between the
 * two surrounding keys.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/JsonReader.h"

namespace Engine {

namespace {

float ReadTangent(const JsonReader& reader) {
    if (reader.Json().is_string()) {
        const std::string text = reader.String();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        reader.Fail("a number or \"inf\"");
    }
    return reader.Float();
}

Keyframe ReadKey(const JsonReader& reader) {
    const std::size_t size = reader.Size();
    if (size != 2 && size != 4) reader.Fail("[time, value] or [time, value, inTangent, outTangent]");
    Keyframe key{reader.Index(0).Float(), reader.Index(1).Float()};
    if (key.time < 0.0f) reader.Index(0).Fail("a time of 0 or more");
    if (size == 4) {
        key.inTangent = ReadTangent(reader.Index(2));
        key.outTangent = ReadTangent(reader.Index(3));
    }
    return key;
}

}  // namespace

AnimationCurve AnimationCurve::Read(const JsonReader& keyList) {
    std::vector<Keyframe> keys;
    for (JsonReader k : keyList.Array()) keys.push_back(ReadKey(k));
    if (keys.empty()) keyList.Fail("at least one key");
    return AnimationCurve(std::move(keys));
}

namespace {

bool TimeBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so of keys sharing a time the last one given supplies the value from that time on:
    // keys (1, 0) and (1, 5) evaluate to 5 at time 1.
    std::stable_sort(m_keys.begin(), m_keys.end(), TimeBefore);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Coincident times would give an infinite slope, which reads as a step; a jump is what is meant.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    // Both tangents equal the slope between the keys, which makes the cubic a straight line:
    // Linear(0, 1, 2, 5) has slope 2 and gives 3 at time 1.
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0}, {t1, v1}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value}, {t1, value}};
}

void AnimationCurve::AddKey(Keyframe key) {
    m_keys.insert(std::upper_bound(m_keys.begin(), m_keys.end(), key, TimeBefore), key);
}

float AnimationCurve::Length() const {
    return m_keys.size() < 2 ? 0.0f : EndTime() - StartTime();
}

float AnimationCurve::WrapTime(float time) const {
    const float start = StartTime();
    const float end = EndTime();
    const float length = end - start;
    const WrapMode mode = time < start ? m_preWrap : m_postWrap;
    // These times go back unchanged and Evaluate holds an end value for them; fmod with a zero
    // length would give NaN.
    if (mode == WrapMode::Clamp || !(length > 0.0f) || !std::isfinite(time)) return time;
    if (mode == WrapMode::Loop) {
        // With keys from 1 to 3, time 3.5 gives 1.5, and 0.5 gives 2.5 once the negative remainder
        // is shifted up by the length.
        float local = std::fmod(time - start, length);
        if (local < 0.0f) local += length;
        return start + local;
    }
    // With the same keys, 3.5 is 2.5 into a round trip of 4, which mirrors to 1.5 and gives time
    // 2.5.
    float local = std::fmod(time - start, 2.0f * length);
    if (local < 0.0f) local += 2.0f * length;
    return start + (local > length ? 2.0f * length - local : local);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // The tests are strict, so the exact end time of a looping curve keeps the last key's value
    // instead of wrapping to the first.
    if (time < m_keys.front().time || time > m_keys.back().time) time = WrapTime(time);
    // Clamp (and anything wrapping could not bring inside, such as NaN) holds the end values.
    if (!(time >= m_keys.front().time)) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;

    // First key strictly after `time`; the segment starts at the key before it, so its length is > 0.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite tangent would turn the sum below into infinity or NaN, so the segment holds its
    // first value until b's time.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float dt = b.time - a.time;
    const float u = (time - a.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // Tangents are slopes per second while u runs from 0 to 1, so dt scales them to the segment.
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

}  // namespace Engine
