#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/DataAsset.h"

namespace Engine {

class JsonReader;

// What a clip does when its playback time passes its length.
enum class ClipWrapMode {
    Once,          // plays to the end, then stops (the last pose stays)
    Loop,          // starts over from 0
    PingPong,      // plays back and forth
    ClampForever,  // holds the last pose and keeps playing (an animator state that does not loop)
};

// One animated value: `property` (a name registered with AnimationBindings, "localScale.x") of the
// object at `path` below the animated object ("" is the animated object itself, "dummy/Combo" a
// descendant by names).
struct AnimationClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// A call made when playback crosses `time`: the animated object's AnimationEventReceivers are asked
// to run `functionName`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::optional<int> intParameter;
    std::optional<std::string> stringParameter;
};

// Keyframed property curves and timed events, played by Animation and Animator. A plain value: copy
// it to change a shared clip for one use (AddEvent on the copy, then hand the copy to the player).
//
// Content: content/<path>.json, loaded with Assets::Load<AnimationClip>("anim/ButtonPress"):
//   {
//     "type": "AnimationClip",
//     "name": "ButtonPress",      // optional: the file's name
//     "length": 0.3,              // optional: the latest key time of any curve
//     "wrapMode": "once",         // optional: "once" (default), "loop", "pingPong", "clampForever"
//     "curves": [
//       { "path": "", "property": "localScale.x",
//         "keys": [[0, 1, 0, 0], [0.15, 0.9, 0, 0], [0.3, 1]] },
//       { "path": "dummy/Combo", "property": "active", "keys": [[0, 0, 0, "inf"], [0.1, 1]] }
//     ],
//     "events": [ { "time": 0.3, "function": "OnPressed", "intParameter": 2, "stringParameter": "big" } ]
//   }
// A key is [time, value] or [time, value, inTangent, outTangent]: cubic Hermite with tangents as
// slopes (value per second), 0 when left out; a tangent "inf" makes its segment a step. "path"
// defaults to "". Unknown keys are errors, so a misspelt field cannot pass unnoticed; property names
// are not checked at load (bindings may be registered later) but when a clip starts playing.
class AnimationClip final : public DataAssetOf<AnimationClip> {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, ClipWrapMode wrapMode = ClipWrapMode::Once);
    AnimationClip(const AnimationClip& other);
    AnimationClip& operator=(const AnimationClip& other);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The explicit length if one was set, otherwise the latest key time of any curve.
    float Length() const;
    void SetLength(float seconds);
    bool HasExplicitLength() const { return m_length.has_value(); }

    ClipWrapMode WrapMode() const { return m_wrapMode; }
    void SetWrapMode(ClipWrapMode mode) { m_wrapMode = mode; }

    const std::vector<AnimationClipCurve>& Curves() const { return m_curves; }
    // Replaces the curve of the same path and property, or adds one.
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    void ClearCurves();

    // In time order; events of equal time in the order they were added.
    const std::vector<AnimationEvent>& Events() const { return m_events; }
    // Takes effect from the next frame for players already using this clip. An event outside
    // [0, Length()] never fires.
    void AddEvent(AnimationEvent event);
    void ClearEvents();

    // Bumped by every change of curves, length or events, so players know to bind again.
    std::uint64_t Revision() const { return m_revision; }

    // The time to sample the curves at for a playback time under the given mode.
    float LocalTime(double playbackTime, ClipWrapMode mode) const;

    // True the first time a key is seen for this clip: problems with a clip are logged once, not
    // every frame or for every object that plays it.
    bool FirstReport(std::string_view key) const;

    void Read(JsonReader& reader) override;

private:
    static std::uint64_t NewRevision();

    std::string m_name;
    std::optional<float> m_length;
    ClipWrapMode m_wrapMode = ClipWrapMode::Once;
    std::vector<AnimationClipCurve> m_curves;
    std::vector<AnimationEvent> m_events;
    std::uint64_t m_revision = NewRevision();
    mutable std::set<std::string, std::less<>> m_reported;
};

}  // namespace Engine
