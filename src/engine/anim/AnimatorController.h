#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/DataAsset.h"

namespace Engine {

class JsonReader;

// A state of an animator: the clip it plays (none: it writes nothing), a speed and whether it loops.
struct AnimatorControllerState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    // Unset: loops when the clip's mode is Loop or PingPong. A state that does not loop holds its
    // last pose (its normalized time keeps growing past 1).
    std::optional<bool> loop;

    ClipWrapMode WrapMode() const;
};

// A way from one state (or from any) to another. It is taken when its trigger is set (if it has
// one) and the state's normalized time has reached exitTime (if hasExitTime); it needs at least one
// of the two. Taking it clears the trigger. duration > 0 crossfades over that many seconds of the
// animator's time; 0 switches at once.
struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "*";

    std::string from;  // a state name, or kAnyState
    std::string to;
    std::string trigger;  // empty: none
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
};

// The states, trigger parameters and transitions an Animator runs, built in code or read from
// content/<path>.json with Assets::Load<AnimatorController>("anim/ButtonController"):
//   {
//     "type": "AnimatorController",
//     "defaultState": "Idle",                                     // optional: the first state
//     "parameters": [ { "name": "Press", "type": "trigger" } ],
//     "states": [
//       { "name": "Idle", "clip": "anim/ButtonIdle", "loop": true },   // clip: an AnimationClip path
//       { "name": "Pressed", "clip": "anim/ButtonPress", "speed": 1.5 },
//       { "name": "Hidden" }                                             // no clip
//     ],
//     "transitions": [
//       { "from": "Idle", "to": "Pressed", "trigger": "Press", "duration": 0.1 },
//       { "from": "Pressed", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
//       { "from": "*", "to": "Hidden", "trigger": "Hide" }
//     ]
//   }
// Transition fields: from, to, trigger (optional), hasExitTime (false), exitTime (1, normalized),
// duration (0, seconds). Names are checked at load: an unknown state or trigger, a duplicate name,
// a transition with neither trigger nor exit time and unknown fields are errors.
class AnimatorController : public DataAssetOf<AnimatorController> {
public:
    AnimatorController() = default;

    // Replaces a state of the same name.
    AnimatorControllerState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                      float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    // Shares a private copy of the clip.
    AnimatorControllerState& AddState(std::string name, const AnimationClip& clip, float speed = 1.0f,
                                      std::optional<bool> loop = std::nullopt);
    void AddTrigger(std::string name);
    void AddTransition(AnimatorTransition transition);
    // The first state when not set.
    void SetDefaultState(std::string name) { m_defaultState = std::move(name); }
    const std::string& DefaultState() const;

    const std::vector<AnimatorControllerState>& States() const { return m_states; }
    const std::vector<std::string>& Triggers() const { return m_triggers; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }
    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindTrigger(std::string_view name) const;

    // Every distinct clip of the states, in state order.
    std::vector<std::shared_ptr<const AnimationClip>> GetAnimationClips() const;
    // Gives every state whose clip is named `originalClipName` the new clip; the number changed.
    int ReplaceClip(std::string_view originalClipName, const std::shared_ptr<const AnimationClip>& clip);

    void Read(JsonReader& reader) override;

private:
    std::vector<AnimatorControllerState> m_states;
    std::vector<std::string> m_triggers;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_defaultState;
};

}  // namespace Engine
