#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationMixer.h"
#include "engine/anim/AnimationPlayhead.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace Engine {

class AnimatorOverrideController;
class JsonReader;

// Runs an AnimatorController on its object: one current state at a time, moved on by triggers and
// exit times. Each frame (OnFrame, scaled time unless told otherwise) the current state (and the
// state fading out, during a crossfade) advances and fires its clip's events on the object's
// AnimationEventReceivers, then the transitions are checked (any-state ones first, then the
// current state's, in order; the first whose conditions hold is taken), then the pose is written.
//
// A transition switches the current state at once: GetCurrentStateName() names the destination
// from the frame it is taken, and IsInTransition() tells that the previous state is still fading
// out. While a crossfade runs no other transition is taken; triggers stay set until a transition
// uses them (or ResetTrigger). A state entered starts at time 0 and fires its events at 0 on its
// first advance, the frame after.
//
// The animator keeps its own copy of the controller: overrides or edits made after SetController
// take effect when it is called again. SetController stays in the current state (at its time) when
// the new controller has a state of that name, and keeps the set triggers it also has; otherwise it
// enters the default state. Disabling the component pauses it where it is.
//
// In data templates: { "type": "Animator", "controller": "anim/ButtonController", "speed": 1,
//   "unscaledTime": false } (controller: an AnimatorController or AnimatorOverrideController path).
class Animator final : public Component {
public:
    Animator() = default;
    ~Animator() override;

    void SetController(const AnimatorController& controller);
    void SetController(const AnimatorOverrideController& controller);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // None before a controller is set.
    const AnimatorController* Controller() const { return m_controller.get(); }
    // The clips of the controller it runs (after overrides).
    std::vector<std::shared_ptr<const AnimationClip>> GetAnimationClips() const;

    // False (and a warning) for a name that is not a trigger parameter.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Switches to the state at once (no crossfade), at the given normalized time. False (and a
    // warning) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Empty before a controller is set.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    bool IsInTransition() const { return m_fading; }
    // The current state's time over its clip's length, unwrapped (1 for a state without a clip).
    float GetNormalizedTime() const;
    // Seconds since the current state was entered, times its speed.
    float GetStateTime() const;

    // Multiplies every state's speed.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool UsesUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

    // Resolves every clip's paths again (after the hierarchy under the object changed).
    void Rebind() { m_mixer.Rebind(); }

    void Read(JsonReader& reader);

protected:
    void OnFrame() override;

private:
    struct Layer {
        int state = -1;
        AnimationPlayhead playhead;
        AnimationMixer::ClipBinding binding;
    };

    const AnimatorControllerState* StateOf(const Layer& layer) const;
    float NormalizedTime(const Layer& layer) const;
    void Enter(int state, double time, float fadeDuration);
    void TakeTransitions();
    void WritePose();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<char> m_triggers;
    Layer m_current;
    Layer m_previous;
    bool m_fading = false;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
    // Bumped whenever the current state changes, so events still being fired from before stop.
    std::uint64_t m_generation = 0;
    AnimationMixer m_mixer;
    std::vector<AnimationEvent> m_eventScratch;
};

}  // namespace Engine
