/*
 * Holds the states, triggers and transitions of an animator as plain lists, filled either by the
 * Add calls or by Read from JSON. States and triggers are found by a linear search on their name
 * that gives an index into their list, while transitions refer to both by name. Read checks those
 * names as it goes, so it fills triggers first, then states, then transitions. The Add calls do
 * not check them, so code that builds a controller must keep the names consistent itself.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

namespace Engine {

POPFOLD_DATA_ASSET(AnimatorController, "AnimatorController")

namespace {

// Reports each key outside the allowed list at that key's own field, so a misspelt optional field
// such as "exittime" does not silently fall back to its default.
void CheckKeys(const JsonReader& reader, std::initializer_list<std::string_view> allowed) {
    for (const std::string& key : reader.Keys()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            reader.Field(key).Error("unknown field \"" + key + "\"");
        }
    }
}

}  // namespace

// The state's own loop setting wins over the clip's mode, but the clip still decides the kind of
// loop: loop true on a Once clip gives Loop and on a PingPong clip PingPong, while loop false on
// either gives ClampForever. With no clip and loop unset the result is ClampForever.
ClipWrapMode AnimatorControllerState::WrapMode() const {
    const ClipWrapMode clipMode = clip ? clip->WrapMode() : ClipWrapMode::Once;
    const bool loops = loop.value_or(clipMode == ClipWrapMode::Loop || clipMode == ClipWrapMode::PingPong);
    if (!loops) return ClipWrapMode::ClampForever;
    return clipMode == ClipWrapMode::PingPong ? ClipWrapMode::PingPong : ClipWrapMode::Loop;
}

// Replacing in place keeps the state's index, and so its rank as the default when it is the first.
// The returned reference points into the vector, so adding another state can invalidate it.
AnimatorControllerState& AnimatorController::AddState(std::string name,
                                                      std::shared_ptr<const AnimationClip> clip, float speed,
                                                      std::optional<bool> loop) {
    AnimatorControllerState state{std::move(name), std::move(clip), speed, loop};
    const int existing = FindState(state.name);
    if (existing >= 0) {
        m_states[static_cast<std::size_t>(existing)] = std::move(state);
        return m_states[static_cast<std::size_t>(existing)];
    }
    m_states.push_back(std::move(state));
    return m_states.back();
}

AnimatorControllerState& AnimatorController::AddState(std::string name, const AnimationClip& clip,
                                                      float speed, std::optional<bool> loop) {
    return AddState(std::move(name), std::make_shared<AnimationClip>(clip), speed, loop);
}

void AnimatorController::AddTrigger(std::string name) {
    if (FindTrigger(name) < 0) m_triggers.push_back(std::move(name));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
}

const std::string& AnimatorController::DefaultState() const {
    // Static, so the returned reference stays valid when there is no state to take a name from.
    static const std::string kNone;
    if (!m_defaultState.empty()) return m_defaultState;
    return m_states.empty() ? kNone : m_states.front().name;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < m_triggers.size(); ++i) {
        if (m_triggers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::GetAnimationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& state : m_states) {
        // Compares pointers, not names or contents, so two separate copies of one clip are both
        // listed.
        if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
            clips.push_back(state.clip);
        }
    }
    return clips;
}

int AnimatorController::ReplaceClip(std::string_view originalClipName,
                                    const std::shared_ptr<const AnimationClip>& clip) {
    int replaced = 0;
    for (auto& state : m_states) {
        // States without a clip have no name to match and are skipped. A null replacement leaves
        // the matching states with no clip.
        if (state.clip && state.clip->Name() == originalClipName) {
            state.clip = clip;
            ++replaced;
        }
    }
    return replaced;
}

void AnimatorController::Read(JsonReader& reader) {
    CheckKeys(reader, {"type", "defaultState", "parameters", "states", "transitions"});
    // Clears what an earlier read or the Add calls left, because the duplicate checks below would
    // otherwise find the old names.
    m_states.clear();
    m_triggers.clear();
    m_transitions.clear();
    m_defaultState.clear();

    if (auto parameters = reader.Optional("parameters")) {
        for (JsonReader p : parameters->Array()) {
            CheckKeys(p, {"name", "type"});
            std::string name = p.Get<std::string>("name");
            if (name.empty()) p.Field("name").Fail("a parameter name");
            if (FindTrigger(name) >= 0) p.Field("name").Error("a second parameter named \"" + name + "\"");
            // The result is dropped: the call is there to check that the type is "trigger", the
            // one kind listed.
            p.Field("type").Enum<int>({{"trigger", 0}});
            m_triggers.push_back(std::move(name));
        }
    }

    const JsonReader states = reader.Field("states");
    for (JsonReader s : states.Array()) {
        CheckKeys(s, {"name", "clip", "speed", "loop"});
        AnimatorControllerState state;
        state.name = s.Get<std::string>("name");
        // "*" is reserved: a transition's from field uses it for any state, so a state of that
        // name could not be told apart.
        if (state.name.empty() || state.name == AnimatorTransition::kAnyState) {
            s.Field("name").Fail("a state name");
        }
        // FindState returns the first match, so a second state of the same name could not be
        // reached by name.
        if (FindState(state.name) >= 0) s.Field("name").Error("a second state named \"" + state.name + "\"");
        if (auto clip = s.Optional("clip")) {
            const AnimationClip* loaded = Assets::Reference<AnimationClip>(*clip);
            // Copied, so the state owns its clip instead of pointing at the object Assets
            // returned.
            state.clip = std::make_shared<AnimationClip>(*loaded);
        }
        state.speed = s.Get<float>("speed", 1.0f);
        // Stays unset when the field is absent, so that WrapMode falls back to the clip's mode.
        if (auto loop = s.Optional("loop")) state.loop = loop->Bool();
        m_states.push_back(std::move(state));
    }
    if (m_states.empty()) states.Fail("at least one state");

    if (auto name = reader.Optional("defaultState")) {
        m_defaultState = name->String();
        if (FindState(m_defaultState) < 0) name->Fail("the name of one of the states");
    }

    if (auto transitions = reader.Optional("transitions")) {
        for (JsonReader t : transitions->Array()) {
            CheckKeys(t, {"from", "to", "trigger", "hasExitTime", "exitTime", "duration"});
            AnimatorTransition transition;
            const JsonReader from = t.Field("from");
            transition.from = from.String();
            if (transition.from != AnimatorTransition::kAnyState && FindState(transition.from) < 0) {
                from.Fail("the name of one of the states or \"*\"");
            }
            const JsonReader to = t.Field("to");
            transition.to = to.String();
            if (FindState(transition.to) < 0) to.Fail("the name of one of the states");
            if (auto trigger = t.Optional("trigger")) {
                transition.trigger = trigger->String();
                if (FindTrigger(transition.trigger) < 0) trigger->Fail("the name of a trigger parameter");
            }
            transition.hasExitTime = t.Get<bool>("hasExitTime", false);
            if (auto exit = t.Optional("exitTime")) {
                transition.exitTime = exit->Float();
                // Written as a negated comparison so that NaN, for which >= is false, fails the
                // check too.
                if (!(transition.exitTime >= 0.0f)) exit->Fail("an exit time of 0 or more");
            }
            if (auto duration = t.Optional("duration")) {
                transition.duration = duration->Float();
                if (!(transition.duration >= 0.0f)) duration->Fail("a duration of 0 or more");
            }
            if (transition.trigger.empty() && !transition.hasExitTime) {
                t.Error("a transition needs a trigger or \"hasExitTime\": true");
            }
            m_transitions.push_back(std::move(transition));
        }
    }
}

}  // namespace Engine
