/*
 * Plays named clips on one object and its children, alone, blended or queued. OnFrame drives
 * Advance, which moves the playheads, sends the events passed on the way, writes the mixed pose,
 * stops what has ended and then starts the next queued clip, in that order. Event receivers may
 * call back into any of these methods, even destroy the object. Each state therefore carries a
 * generation, raised by every start and effective stop, by which Advance notices that a state has
 * changed under it.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace Engine {

Animation::~Animation() = default;

// Takes a copy, so later changes to the caller's clip do not reach this state.
AnimationState& Animation::AddClip(const AnimationClip& clip, std::string name) {
    return AddClip(std::make_shared<AnimationClip>(clip), std::move(name));
}

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    // An empty clip replaces null, so m_clip can be followed without a test everywhere else.
    if (!clip) clip = std::make_shared<AnimationClip>();
    if (name.empty()) name = clip->Name();
    // A known name keeps its state object and index and only gets the new clip, so pointers
    // callers hold to the state stay valid. It is stopped and its binding cleared, since both
    // belong to the old clip.
    if (AnimationState* existing = Find(name)) {
        StopState(*existing);
        existing->m_clip = std::move(clip);
        existing->m_wrapMode = existing->m_clip->WrapMode();
        existing->m_binding = {};
        return *existing;
    }
    // The first clip added becomes the default one, until Read names another.
    if (m_defaultClip.empty()) m_defaultClip = name;
    const int index = static_cast<int>(m_states.size());
    // The constructor is private to the Animation, so make_shared cannot reach it.
    m_states.push_back(
        std::shared_ptr<AnimationState>(new AnimationState(std::move(name), std::move(clip), index)));
    return *m_states.back();
}

bool Animation::RemoveClip(std::string_view name) {
    auto it =
        std::find_if(m_states.begin(), m_states.end(), [&](const auto& s) { return s->m_name == name; });
    if (it == m_states.end()) return false;
    // Raises the generation of a playing state, so an Advance under way drops it; that Advance
    // still shares ownership of the state after the erase.
    StopState(**it);
    (*it)->m_removed = true;
    m_states.erase(it);
    std::erase(m_queue, name);
    Reindex();
    return true;
}

// An index equals the position in m_states: removing the second of three clips turns index 2 into
// 1.
void Animation::Reindex() {
    for (std::size_t i = 0; i < m_states.size(); ++i) m_states[i]->m_index = static_cast<int>(i);
}

AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& s : m_states) {
        if (s->m_name == name) return s.get();
    }
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
    return Find(name);
}

AnimationState* Animation::GetState(int index) const {
    if (index < 0 || index >= GetClipCount()) return nullptr;
    return m_states[static_cast<std::size_t>(index)].get();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    AnimationState* state = Find(name);
    return state ? state->m_clip.get() : nullptr;
}

void Animation::Start(AnimationState& state) {
    // A clip already playing goes on from where it is; playing it again does not rewind it.
    if (state.m_playing) return;
    state.m_playing = true;
    state.m_endPending = false;
    state.m_playhead.SetTime(state.m_playhead.Time());
    // Paths are resolved again for each start, so objects created since are found.
    state.m_binding.clip = nullptr;
    ++state.m_generation;
}

void Animation::StopState(AnimationState& state) {
    // A state already at rest keeps its generation, as nothing about it changes.
    if (!state.m_playing && state.m_playhead.Time() == 0.0) return;
    state.m_playing = false;
    state.m_endPending = false;
    state.m_playhead.SetTime(0.0);
    ++state.m_generation;
}

bool Animation::Play() {
    if (m_defaultClip.empty()) {
        Log::Warning("Animation on \"" + Name() + "\": no default clip to play");
        return false;
    }
    return Play(m_defaultClip);
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = Find(name);
    if (!state) {
        Log::Warning("Animation on \"" + Name() + "\": no clip named \"" + std::string(name) + "\"");
        return false;
    }
    // A direct Play overrides whatever was queued.
    m_queue.clear();
    for (const auto& other : m_states) {
        if (other.get() != state) StopState(*other);
    }
    Start(*state);
    return true;
}

// Unlike Play, leaves the other clips and the queue alone, so the clip is mixed with those already
// playing. On a clip that is playing it only changes the weight.
bool Animation::Blend(std::string_view name, float weight) {
    AnimationState* state = Find(name);
    if (!state) {
        Log::Warning("Animation on \"" + Name() + "\": no clip named \"" + std::string(name) + "\"");
        return false;
    }
    state->m_weight = weight;
    Start(*state);
    return true;
}

bool Animation::PlayQueued(std::string_view name) {
    if (!Find(name)) {
        Log::Warning("Animation on \"" + Name() + "\": no clip named \"" + std::string(name) + "\" to queue");
        return false;
    }
    // Starts at once only when nothing plays and nothing waits, so that a later request cannot
    // overtake an earlier one. Behind a looping clip the queue waits until that clip is stopped.
    if (!IsPlaying() && m_queue.empty()) return Play(name);
    m_queue.emplace_back(name);
    return true;
}

void Animation::Stop() {
    m_queue.clear();
    for (const auto& s : m_states) StopState(*s);
}

// Leaves the queue in place: if this was the last clip playing, the next Advance starts the first
// one waiting. Stop without a name clears the queue as well.
bool Animation::Stop(std::string_view name) {
    AnimationState* state = Find(name);
    if (!state) return false;
    StopState(*state);
    return true;
}

bool Animation::Rewind(std::string_view name) {
    AnimationState* state = Find(name);
    if (!state) return false;
    state->SetTime(0.0f);
    return true;
}

void Animation::Rewind() {
    for (const auto& s : m_states) s->SetTime(0.0f);
}

bool Animation::IsPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* state = Find(name);
    return state && state->m_playing;
}

void Animation::Sample() {
    WritePose();
}

void Animation::WritePose() {
    GameObject& root = GetGameObject();
    m_mixer.Begin();
    for (const auto& s : m_states) {
        // Stopped states add nothing, so moving the time of a stopped clip does not change the
        // pose.
        if (!s->m_playing) continue;
        m_mixer.Bind(root, *s->m_clip, s->m_binding);
        m_mixer.Accumulate(*s->m_clip, s->m_binding, s->LocalTime(), s->m_weight);
    }
    m_mixer.Apply();
}

void Animation::OnEnabled() {
    // Automatic play is put off to the next frame, so clips added after enabling are found and a
    // clip started by hand in the meantime is not replaced.
    m_autoPlayPending = true;
}

void Animation::OnFrame() {
    if (m_autoPlayPending) {
        m_autoPlayPending = false;
        // Checking for the default clip first avoids the warning Play would log when there is
        // none.
        if (m_playAutomatically && !IsPlaying() && Find(m_defaultClip)) Play();
    }
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void Animation::Advance(float scaledDelta, float unscaledDelta) {
    const Handle<Animation> self(this);
    // The handle is tested first, because the other two calls need a living component.
    auto gone = [&] { return !self || IsDestroying() || GetGameObject().IsDestroying(); };

    // Receivers may add, remove, start and stop clips: the walk is over the states that were playing
    // when it began, each only while nothing has restarted or stopped it since.
    std::vector<StepEntry> states = std::move(m_stepScratch);
    // Both buffers are moved out, not used in place, so that a receiver calling Advance again
    // cannot overwrite the lists being walked here.
    std::vector<AnimationEvent> events = std::move(m_eventScratch);
    states.clear();
    for (const auto& s : m_states) {
        if (s->m_playing) states.push_back({s, s->m_generation});
    }
    for (const auto& [state, generation] : states) {
        if (!state->m_playing || state->m_removed || state->m_generation != generation) continue;
        // Each state picks its own clock and speed: 0.02 seconds at speed 0.5 moves its playhead
        // by 0.01.
        const double delta =
            static_cast<double>(state->m_unscaledTime ? unscaledDelta : scaledDelta) * state->m_speed;
        events.clear();
        const bool ended = state->m_playhead.Advance(*state->m_clip, state->m_wrapMode, delta, events);
        if (!events.empty()) {
            // Held so that the clip outlives a receiver replacing or removing it.
            const std::shared_ptr<const AnimationClip> clip = state->m_clip;
            for (const AnimationEvent& event : events) {
                AnimationEventReceiver::Send(GetGameObject(), event, *clip, *this);
                // Returns without handing the buffers back, since the members may no longer exist.
                if (gone()) return;
                // The remaining events belong to a run that was stopped or restarted, so they are
                // dropped.
                if (state->m_generation != generation) break;
            }
        }
        // The end is only noted here. Stopping now would reset the time and take the clip out of
        // the pose written below, and its last frame would never show.
        if (ended && state->m_generation == generation) state->m_endPending = true;
    }
    states.clear();
    m_stepScratch = std::move(states);
    events.clear();
    m_eventScratch = std::move(events);

    WritePose();
    if (gone()) return;

    for (const auto& s : m_states) {
        if (s->m_endPending) StopState(*s);
    }
    // The clip started ends the loop, so at most one is taken per Advance, and names that no
    // longer exist are skipped. Its first pose comes with the next WritePose.
    while (!m_queue.empty() && !IsPlaying()) {
        std::string next = std::move(m_queue.front());
        m_queue.pop_front();
        if (AnimationState* state = Find(next)) Start(*state);
    }
}

void Animation::Read(JsonReader& reader) {
    if (auto clips = reader.Optional("clips")) {
        for (JsonReader path : clips->Array()) {
            if (const AnimationClip* clip = Assets::Reference<AnimationClip>(path)) AddClip(*clip);
        }
    }
    if (auto name = reader.Optional("defaultClip")) {
        std::string clip = name->String();
        // The clips must be read before this, as the name is checked against them.
        if (!Find(clip)) name->Fail("the name of one of its clips");
        m_defaultClip = std::move(clip);
    }
    m_playAutomatically = reader.Get<bool>("playAutomatically", true);
}

}  // namespace Engine
