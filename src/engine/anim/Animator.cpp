/*
 * Plays a controller's state machine on one object: each frame advances the playheads, sends the
 * crossed events to receivers, ages the crossfade, looks for a transition and blends the pose
 * through the mixer. State changes go through Enter, except that SetController can keep the
 * current state by name or clear it. Receivers run in the middle of a frame and may change
 * anything here, so a generation counter, bumped by Enter and SetController, tells OnFrame that
 * the layers it was working on have been replaced.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

// Stands in for a state without a clip: no curves, no events, length 0.
const AnimationClip& NoClip() {
    // Function-local static, so the reference handed to receivers in an event's arguments never
    // dangles.
    static const AnimationClip clip;
    return clip;
}

}  // namespace

Animator::~Animator() = default;

void Animator::SetController(const AnimatorController& controller) {
    SetController(std::make_shared<const AnimatorController>(controller));
}

void Animator::SetController(const AnimatorOverrideController& controller) {
    SetController(std::make_shared<const AnimatorController>(controller.Resolve()));
}

// State and triggers are carried over by name, because their indices belong to one controller and
// may differ in the next. A crossfade in progress is cut.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Copied before the swap: the name lives in the old controller, which may be freed when
    // m_controller is reassigned.
    std::string currentName = m_controller && m_current.state >= 0 ? GetCurrentStateName() : std::string();
    std::vector<std::string> setTriggers;
    for (std::size_t i = 0; i < m_triggers.size(); ++i) {
        if (m_triggers[i]) setTriggers.push_back(m_controller->Triggers()[i]);
    }

    m_controller = std::move(controller);
    // Keeps one flag per trigger of the current controller, in the same order, so an index from
    // FindTrigger is valid here.
    m_triggers.assign(m_controller ? m_controller->Triggers().size() : 0, 0);
    m_fading = false;
    m_previous = {};
    m_mixer.Rebind();
    // Stops an OnFrame that is still firing events, even when the state is kept below and Enter is
    // not called.
    ++m_generation;
    if (!m_controller) {
        m_current = {};
        return;
    }
    for (const std::string& name : setTriggers) {
        const int index = m_controller->FindTrigger(name);
        if (index >= 0) m_triggers[static_cast<std::size_t>(index)] = 1;
    }
    const int kept = currentName.empty() ? -1 : m_controller->FindState(currentName);
    if (kept >= 0) {
        m_current.state = kept;
        // The playhead stays, so playback continues at the same time, but the binding was made for
        // the old controller's clip and has to be rebuilt.
        m_current.binding = {};
    } else {
        // If the default state is not found, the index is negative and OnFrame does nothing until
        // a state is entered.
        Enter(m_controller->FindState(m_controller->DefaultState()), 0.0, 0.0f);
    }
}

std::vector<std::shared_ptr<const AnimationClip>> Animator::GetAnimationClips() const {
    return m_controller ? m_controller->GetAnimationClips()
                        : std::vector<std::shared_ptr<const AnimationClip>>{};
}

bool Animator::SetTrigger(std::string_view name) {
    const int index = m_controller ? m_controller->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning("Animator on \"" + Name() + "\": no trigger named \"" + std::string(name) + "\"");
        return false;
    }
    m_triggers[static_cast<std::size_t>(index)] = 1;
    return true;
}

bool Animator::ResetTrigger(std::string_view name) {
    const int index = m_controller ? m_controller->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning("Animator on \"" + Name() + "\": no trigger named \"" + std::string(name) + "\"");
        return false;
    }
    m_triggers[static_cast<std::size_t>(index)] = 0;
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = m_controller ? m_controller->FindTrigger(name) : -1;
    return index >= 0 && m_triggers[static_cast<std::size_t>(index)];
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = m_controller ? m_controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator on \"" + Name() + "\": no state named \"" + std::string(stateName) + "\"");
        return false;
    }
    const AnimatorControllerState& state = m_controller->States()[static_cast<std::size_t>(index)];
    const double length = state.clip ? state.clip->Length() : 0.0;
    // Converts to seconds of clip time: 0.5 on a 2 second clip starts at 1.0. A state without a
    // clip starts at 0.
    Enter(index, static_cast<double>(normalizedTime) * length, 0.0f);
    return true;
}

const std::string& Animator::GetCurrentStateName() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no state.
    static const std::string kNone;
    const AnimatorControllerState* state = StateOf(m_current);
    return state ? state->name : kNone;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorControllerState* state = StateOf(m_current);
    return state && state->name == stateName;
}

float Animator::GetNormalizedTime() const {
    return NormalizedTime(m_current);
}

float Animator::GetStateTime() const {
    return static_cast<float>(m_current.playhead.Time());
}

const AnimatorControllerState* Animator::StateOf(const Layer& layer) const {
    if (!m_controller || layer.state < 0) return nullptr;
    return &m_controller->States()[static_cast<std::size_t>(layer.state)];
}

float Animator::NormalizedTime(const Layer& layer) const {
    const AnimatorControllerState* state = StateOf(layer);
    if (!state) return 0.0f;
    const double length = state->clip ? state->clip->Length() : 0.0;
    // Length 0 counts as finished, so a state without a clip meets any exit time up to 1 at once
    // and the division is never by zero.
    return length > 0.0 ? static_cast<float>(layer.playhead.Time() / length) : 1.0f;
}

// Makes `state` current. A crossfade needs a positive duration and a state to fade from; otherwise
// the switch is immediate and any running fade is dropped. m_fadeDuration is therefore above zero
// whenever m_fading is set, which WritePose relies on when dividing.
void Animator::Enter(int state, double time, float fadeDuration) {
    if (fadeDuration > 0.0f && m_current.state >= 0) {
        // The whole layer moves, playhead and binding included, so the outgoing state keeps
        // advancing from where it was.
        m_previous = std::move(m_current);
        m_fading = true;
        m_fadeElapsed = 0.0f;
        m_fadeDuration = fadeDuration;
    } else {
        m_fading = false;
        m_previous = {};
    }
    m_current = {};
    m_current.state = state;
    // SetTime also marks the starting time as unfired, so events exactly at `time` fire on the
    // first advance.
    m_current.playhead.SetTime(time);
    ++m_generation;
}

void Animator::TakeTransitions() {
    // Triggers set during a crossfade are left untouched and are looked at once it ends.
    if (m_fading || m_current.state < 0) return;
    const auto& transitions = m_controller->Transitions();
    const float normalized = NormalizedTime(m_current);
    const std::string& current = GetCurrentStateName();
    // Any-state transitions take precedence over the current state's own.
    for (const bool anyState : {true, false}) {
        for (const AnimatorTransition& t : transitions) {
            if ((t.from == AnimatorTransition::kAnyState) != anyState) continue;
            if (!anyState && t.from != current) continue;
            int trigger = -1;
            if (!t.trigger.empty()) {
                trigger = m_controller->FindTrigger(t.trigger);
                if (trigger < 0 || !m_triggers[static_cast<std::size_t>(trigger)]) continue;
            }
            // Compares unwrapped time: with a 2 second clip, an exit time of 1.5 is met from 3
            // seconds on, in a loop's second pass.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            const int to = m_controller->FindState(t.to);
            if (to < 0) continue;
            // Cleared only once every condition holds and the destination exists, so a transition
            // that is passed over does not use up the trigger.
            if (trigger >= 0) m_triggers[static_cast<std::size_t>(trigger)] = 0;
            Enter(to, 0.0, t.duration);
            // Stops at one transition per call; Enter has also changed the current state that
            // `normalized` and `current` describe.
            return;
        }
    }
}

void Animator::WritePose() {
    GameObject& root = GetGameObject();
    m_mixer.Begin();
    // Share of the incoming state: 0.1 s into a 0.4 s fade gives 0.25, leaving 0.75 for the
    // outgoing one. On the frame a fade begins it is 0, so the pose is still entirely the previous
    // state's.
    const float fade = m_fading ? std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f) : 1.0f;
    auto add = [&](Layer& layer, float weight) {
        const AnimatorControllerState* state = StateOf(layer);
        // A state without a clip adds no weight, so fading to or from one blends the other clip
        // with the properties' rest values.
        if (!state || !state->clip) return;
        m_mixer.Bind(root, *state->clip, layer.binding);
        m_mixer.Accumulate(*state->clip, layer.binding,
                           state->clip->LocalTime(layer.playhead.Time(), state->WrapMode()), weight);
    };
    if (m_fading) add(m_previous, 1.0f - fade);
    add(m_current, fade);
    m_mixer.Apply();
}

void Animator::OnFrame() {
    if (!m_controller || m_current.state < 0) return;
    const Handle<Animator> self(this);
    // The handle is tested first, since the members behind the other two checks can only be read
    // while this component still exists.
    auto gone = [&] { return !self || IsDestroying() || GetGameObject().IsDestroying(); };
    const float delta = (m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * m_speed;
    const std::uint64_t generation = m_generation;
    // Held so that a receiver changing the controller cannot free the clips being fired from.
    const std::shared_ptr<const AnimatorController> controller = m_controller;

    // Taken out of the member, so the loop owns the events it iterates even if a receiver destroys
    // this component. The buffer is handed back afterwards to reuse its capacity.
    std::vector<AnimationEvent> events = std::move(m_eventScratch);
    // The outgoing state fires before the current one. If its events change the state, the second
    // pass is skipped, so a newly entered state does not advance this frame.
    for (Layer* layer : {m_fading ? &m_previous : nullptr, &m_current}) {
        if (!layer || m_generation != generation) continue;
        const AnimatorControllerState* state = StateOf(*layer);
        if (!state) continue;
        const AnimationClip& clip = state->clip ? *state->clip : NoClip();
        events.clear();
        layer->playhead.Advance(clip, state->WrapMode(), static_cast<double>(delta) * state->speed, events);
        for (const AnimationEvent& event : events) {
            AnimationEventReceiver::Send(GetGameObject(), event, clip, *this);
            // Returns without touching any member, as `this` may already be gone; no pose is
            // written.
            if (gone()) return;
            if (m_generation != generation) break;
        }
    }
    events.clear();
    m_eventScratch = std::move(events);

    if (m_fading && m_generation == generation) {
        // Uses the magnitude, so a fade also finishes when playing backwards. Animator speed
        // counts but state speed does not: at speed 2 a 0.5 s fade takes 0.25 s of frame time.
        m_fadeElapsed += std::abs(delta);
        if (m_fadeElapsed >= m_fadeDuration) {
            m_fading = false;
            m_previous = {};
        }
    }
    // Comes after the fade has aged, so a transition can be taken on the very frame the previous
    // crossfade ends.
    if (m_generation == generation) TakeTransitions();
    // Checked again because a receiver may have removed the controller while events were firing.
    if (!m_controller || m_current.state < 0) return;
    WritePose();
}

void Animator::Read(JsonReader& reader) {
    if (auto path = reader.Optional("controller")) {
        const std::string name = path->String();
        DataAsset* asset = Assets::Load<DataAsset>(name);
        // Casting a null pointer gives null, so a load that returns nothing ends in the same
        // failure as an asset of the wrong type.
        if (auto* plain = dynamic_cast<AnimatorController*>(asset)) {
            SetController(*plain);
        } else if (auto* overriding = dynamic_cast<AnimatorOverrideController*>(asset)) {
            SetController(*overriding);
        } else {
            path->Fail("the path of an AnimatorController or AnimatorOverrideController");
        }
    }
    m_speed = reader.Get<float>("speed", 1.0f);
    m_unscaledTime = reader.Get<bool>("unscaledTime", false);
}

}  // namespace Engine
