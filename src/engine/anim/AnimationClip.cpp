/*
 * Stores a clip's curves, events and length, and loads them from JSON. Changes to curves, events
 * or length take a fresh revision number, which tells a player that what it bound is out of date.
 * Read fills in the length and curves before the events, because event times are checked against
 * Length(), which may come from the curves. LocalTime uses the same length to turn a running
 * playback time into a sampling time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

namespace Engine {

POPFOLD_DATA_ASSET(AnimationClip, "AnimationClip")

namespace {

std::string Seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string LastSegment(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CheckKeys(const JsonReader& reader, std::initializer_list<std::string_view> allowed) {
    for (const std::string& key : reader.Keys()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            reader.Field(key).Error("unknown field \"" + key + "\"");
        }
    }
}

}  // namespace

// Revisions are unique across clips, so a player can never mistake a new clip that happens to sit
// at a freed clip's address for the one it bound.
std::uint64_t AnimationClip::NewRevision() {
    // Counting starts at 1, and the atomic keeps numbers distinct even when clips are made on
    // several threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

AnimationClip::AnimationClip(std::string name, ClipWrapMode wrapMode)
    : m_name(std::move(name)), m_wrapMode(wrapMode) {}

// Written out because two members must not be copied: the copy takes its own revision, and
// m_reported starts empty, so the copy's problems are logged even if the source logged the same
// ones.
AnimationClip::AnimationClip(const AnimationClip& other)
    : DataAssetOf<AnimationClip>(other),
      m_name(other.m_name),
      m_length(other.m_length),
      m_wrapMode(other.m_wrapMode),
      m_curves(other.m_curves),
      m_events(other.m_events),
      m_revision(NewRevision()) {}

AnimationClip& AnimationClip::operator=(const AnimationClip& other) {
    if (this == &other) return *this;
    DataAssetOf<AnimationClip>::operator=(other);
    m_name = other.m_name;
    m_length = other.m_length;
    m_wrapMode = other.m_wrapMode;
    m_curves = other.m_curves;
    m_events = other.m_events;
    m_reported.clear();
    m_revision = NewRevision();
    return *this;
}

float AnimationClip::Length() const {
    // An explicit length wins even when it is shorter than the curves: with length 0.2 and a last
    // key at 0.3, the clip ends at 0.2. Otherwise the maximum is worked out on each call, and a
    // clip without curves has length 0.
    if (m_length) return *m_length;
    float end = 0.0f;
    for (const auto& c : m_curves) end = std::max(end, c.curve.EndTime());
    return end;
}

void AnimationClip::SetLength(float seconds) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    m_length = std::max(0.0f, seconds);
    m_revision = NewRevision();
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    auto it = std::find_if(m_curves.begin(), m_curves.end(), [&](const AnimationClipCurve& c) {
        return c.path == path && c.property == property;
    });
    if (it != m_curves.end()) {
        it->curve = std::move(curve);
    } else {
        m_curves.push_back({std::move(path), std::move(property), std::move(curve)});
    }
    m_revision = NewRevision();
}

void AnimationClip::ClearCurves() {
    m_curves.clear();
    m_revision = NewRevision();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Inserting at the upper bound keeps the list sorted without a later sort: adding 0.3 to
    // events at 0.1, 0.3 and 0.5 puts it third.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
    m_revision = NewRevision();
}

void AnimationClip::ClearEvents() {
    m_events.clear();
    m_revision = NewRevision();
}

float AnimationClip::LocalTime(double playbackTime, ClipWrapMode mode) const {
    const double length = Length();
    // Keeps a zero length from reaching fmod, which would give NaN.
    if (!(length > 0.0)) return 0.0f;
    switch (mode) {
        case ClipWrapMode::Once:
        case ClipWrapMode::ClampForever:
            return static_cast<float>(std::clamp(playbackTime, 0.0, length));
        case ClipWrapMode::Loop: {
            // fmod keeps the sign of its first argument, hence the added length for negative
            // times. With length 2, a time of 5 gives 1 and -0.5 gives 1.5; exactly 2 gives 0, so
            // the end pose is not held.
            double local = std::fmod(playbackTime, length);
            if (local < 0.0) local += length;
            return static_cast<float>(local);
        }
        case ClipWrapMode::PingPong: {
            // One cycle is there and back, twice the length, and its second half is mirrored. With
            // length 2, a time of 3 gives 4 - 3 = 1.
            double local = std::fmod(playbackTime, 2.0 * length);
            if (local < 0.0) local += 2.0 * length;
            return static_cast<float>(local > length ? 2.0 * length - local : local);
        }
    }
    return 0.0f;
}

bool AnimationClip::FirstReport(std::string_view key) const {
    if (m_reported.find(key) != m_reported.end()) return false;
    m_reported.emplace(key);
    return true;
}

void AnimationClip::Read(JsonReader& reader) {
    CheckKeys(reader, {"type", "name", "length", "wrapMode", "curves", "events"});
    m_name = reader.Get<std::string>("name", LastSegment(Path()));
    // Resetting before reading means that a field left out of the JSON falls back to its default,
    // even when this clip held data before.
    m_length.reset();
    if (auto length = reader.Optional("length")) {
        const float value = length->Float();
        // Negated so that NaN is refused too.
        if (!(value >= 0.0f)) length->Fail("a length of 0 or more");
        m_length = value;
    }
    m_wrapMode = ClipWrapMode::Once;
    if (auto mode = reader.Optional("wrapMode")) {
        m_wrapMode = mode->Enum<ClipWrapMode>({{"once", ClipWrapMode::Once},
                                               {"loop", ClipWrapMode::Loop},
                                               {"pingPong", ClipWrapMode::PingPong},
                                               {"clampForever", ClipWrapMode::ClampForever}});
    }
    m_curves.clear();
    if (auto curves = reader.Optional("curves")) {
        for (JsonReader c : curves->Array()) {
            CheckKeys(c, {"path", "property", "keys"});
            std::string property = c.Get<std::string>("property");
            if (property.empty()) c.Field("property").Fail("a property name");
            m_curves.push_back(
                {c.Get("path", ""), std::move(property), AnimationCurve::Read(c.Field("keys"))});
        }
    }
    m_events.clear();
    m_revision = NewRevision();
    if (auto events = reader.Optional("events")) {
        // Taken once, now that length and curves are final. In a clip with neither, only events at
        // time 0 pass.
        const float length = Length();
        for (JsonReader e : events->Array()) {
            CheckKeys(e, {"time", "function", "intParameter", "stringParameter"});
            AnimationEvent event;
            const JsonReader time = e.Field("time");
            event.time = time.Float();
            if (!(event.time >= 0.0f && event.time <= length)) {
                time.Fail("a time within the clip (0 to " + Seconds(length) + ")");
            }
            event.functionName = e.Get<std::string>("function");
            if (event.functionName.empty()) e.Field("function").Fail("a function name");
            if (auto i = e.Optional("intParameter")) event.intParameter = i->Int();
            if (auto s = e.Optional("stringParameter")) event.stringParameter = s->String();
            // AddEvent sorts as it inserts, so the JSON may list events in any order.
            AddEvent(std::move(event));
        }
    }
}

}  // namespace Engine
