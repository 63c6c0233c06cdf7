#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationMixer.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace Engine {

class JsonReader;

// Plays clips on its object: each clip added becomes a state (by name and by index, in the order
// added). Playing states advance in OnFrame with the scaled frame time (or unscaled, per state),
// fire the events they cross (see AnimationPlayhead for the rules) on the object's
// AnimationEventReceivers, and write their curves through AnimationBindings, blended by weight.
//
// Play(name) stops every other state and starts that one from its current time (0 unless set);
// a state already playing goes on where it is. A Once state that reaches its end writes its last
// pose, then stops and rewinds to 0. Stop keeps the current pose. Disabling the component pauses it.
//
// Curve paths are resolved when a clip starts playing; call Rebind() after changing the hierarchy
// under a playing clip.
//
// In data templates: { "type": "Animation", "clips": ["anim/ButtonPress", "anim/ButtonIdle"],
//   "defaultClip": "ButtonIdle", "playAutomatically": true } (defaultClip: the first clip;
// playAutomatically: true).
class Animation final : public Component {
public:
    Animation() = default;
    ~Animation() override;

    // Adds a state named `name` (the clip's name when empty) playing a private copy of the clip. A
    // state of that name gets the new clip instead (and stops). The first clip added becomes the
    // default clip unless one is set.
    AnimationState& AddClip(const AnimationClip& clip, std::string name = {});
    // The same, sharing the clip with its other users.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    bool RemoveClip(std::string_view name);

    int GetClipCount() const { return static_cast<int>(m_states.size()); }
    AnimationState* GetState(std::string_view name) const;
    AnimationState* GetState(int index) const;
    const AnimationClip* GetClip(std::string_view name) const;

    // The clip Play() plays, by state name.
    const std::string& DefaultClip() const { return m_defaultClip; }
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    // Plays the default clip whenever the component becomes enabled with nothing playing.
    bool PlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }

    // The default clip. False (and a warning) when there is none.
    bool Play();
    // False (and a warning) for an unknown name. Clears the queue.
    bool Play(std::string_view name);
    // Starts `name` (if it is not playing) alongside whatever plays, and sets its weight.
    bool Blend(std::string_view name, float weight = 1.0f);
    // Starts `name` once no state is playing any more (now if none is); queued names play in turn,
    // each starting as the one before ends and advancing from the next frame. A looping state never ends by
    // itself, so a name queued behind it waits until that state is stopped. False for an unknown name.
    bool PlayQueued(std::string_view name);
    // Every state; clears the queue.
    void Stop();
    bool Stop(std::string_view name);
    // Back to time 0 without changing whether it plays; events at 0 fire again.
    bool Rewind(std::string_view name);
    void Rewind();

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Writes the playing states' poses at their current times, without advancing or firing events.
    void Sample();
    // Resolves every clip's paths again on their next use.
    void Rebind() { m_mixer.Rebind(); }

    void Read(JsonReader& reader);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    AnimationState* Find(std::string_view name) const;
    void Start(AnimationState& state);
    void StopState(AnimationState& state);
    void Advance(float scaledDelta, float unscaledDelta);
    void WritePose();
    void Reindex();

    std::vector<std::shared_ptr<AnimationState>> m_states;
    std::string m_defaultClip;
    bool m_playAutomatically = true;
    bool m_autoPlayPending = false;
    std::deque<std::string> m_queue;
    AnimationMixer m_mixer;
    // Reused between frames so that stepping does not allocate.
    struct StepEntry {
        std::shared_ptr<AnimationState> state;
        std::uint64_t generation;
    };
    std::vector<StepEntry> m_stepScratch;
    std::vector<AnimationEvent> m_eventScratch;
};

}  // namespace Engine
