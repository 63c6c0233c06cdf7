/*
 * Turns play requests into clip playback and tells the requester when it is over, going by a timer
 * of the clip's length and not by the Animation itself. A request reports its start, finds its
 * clip state and goes through PlayClip, or through PlayQueue's own steps, to StartWait, which runs
 * the WaitClip routine. Requests for the same running clip share one wait; their completions are
 * run by OnWaitEnded when the time is up, or by EndWait when another play cuts in.
 */
#include "ui/UiAnimationComponent.h"

#include <utility>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/routines/Routines.h"

namespace Quillmont::Core::Ui {

namespace {

Engine::Routine WaitClip(Engine::Handle<UiAnimationComponent> self, float seconds,
                         std::function<void()> onEnded) {
    co_await Engine::Wait::Seconds(seconds);
    // onEnded holds a raw pointer to the component, which may have been destroyed during the wait;
    // in that case nothing is reported.
    if (self) onEnded();
}

}  // namespace

bool UiAnimationComponent::IsPlaying() const {
    // The flag alone is not enough: only EndWait and OnWaitEnded clear it, so it stays set if the
    // routine stops in some other way.
    return m_waiting && m_wait.IsRunning();
}

Engine::Animation* UiAnimationComponent::Animation() {
    if (!m_looked) {
        // Set before the search, so the object is searched only once: an Animation added later is
        // not found, and clips added later do not enter m_states.
        m_looked = true;
        if (Engine::Animation* animation = GetComponent<Engine::Animation>()) {
            m_animation = Engine::Handle<Engine::Animation>(animation);
            for (int i = 0; i < animation->GetClipCount(); ++i)
                m_states.push_back(animation->GetState(i)->Name());
        }
    }
    return m_animation.Get();
}

Engine::AnimationState* UiAnimationComponent::StateAt(int index) {
    Engine::Animation* animation = Animation();
    if (!animation) {
        Engine::Log::Warning("Animation component not found");
        return nullptr;
    }
    if (animation->GetClipCount() == 0) {
        Engine::Log::Warning("Animation component contains no clips");
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(m_states.size())) return nullptr;
    return animation->GetState(m_states[static_cast<std::size_t>(index)]);
}

void UiAnimationComponent::Play(PlayStateCallback playState) {
    // The start is reported first because PlayClip can end the request within the call, for a null
    // state or an inactive object.
    ChangePlayState(playState, true);
    Engine::Animation* animation = Animation();
    Engine::AnimationState* state = animation ? animation->GetState(animation->DefaultClip()) : nullptr;
    PlayClip(state, [playState] { OnPlayEnded(playState); });
}

void UiAnimationComponent::PlayByIndex(int index, PlayStateCallback playState) {
    ChangePlayState(playState, true);
    PlayClip(StateAt(index), [playState] { OnPlayEnded(playState); });
}

void UiAnimationComponent::PlayByType(AnimType type, PlayStateCallback playState) {
    ChangePlayState(playState, true);
    Engine::AnimationState* state = nullptr;
    for (const AnimClipType& entry : m_animClipTypes) {
        if (entry.m_animType != type) continue;
        // The first matching entry decides even when its index gives no state; later entries for
        // the same kind are not tried.
        state = StateAt(entry.m_index);
        break;
    }
    PlayClip(state, [playState] { OnPlayEnded(playState); });
}

void UiAnimationComponent::PlayRandom(PlayStateCallback playState) {
    ChangePlayState(playState, true);
    // Called for its side effect: it fills m_states, which would still be empty on a first
    // request.
    Animation();
    const int count = static_cast<int>(m_states.size());
    // The last clip is never drawn; with a single clip that is clip 0.
    const int index = count > 1 ? Engine::Random::Range(0, count - 1) : 0;
    PlayClip(StateAt(index), [playState] { OnPlayEnded(playState); });
}

void UiAnimationComponent::PlayRandomRange(int index1, int index2, PlayStateCallback playState) {
    ChangePlayState(playState, true);
    // For example, 2 and 5 draw 2, 3 or 4, while 5 and 2 give 5.
    const int index = index2 > index1 ? Engine::Random::Range(index1, index2) : index1;
    PlayClip(StateAt(index), [playState] { OnPlayEnded(playState); });
}

void UiAnimationComponent::PlayQueue(PlayStateCallback playState) {
    ChangePlayState(playState, true);
    Completion completion = [playState] { OnPlayEnded(playState); };
    Engine::Animation* animation = Animation();
    if (!animation || m_states.empty()) {
        completion();
        return;
    }
    animation->SetEnabled(true);
    animation->Stop();
    EndWait();
    float total = 0.0f;
    for (const std::string& name : m_states) {
        if (Engine::AnimationState* state = animation->GetState(name)) {
            animation->PlayQueued(name);
            // One wait covers the whole queue: lengths of 0.5, 1.0 and 0.25 seconds add up to
            // 1.75.
            total += state->Length();
        }
    }
    // With no name set, PlayClip cannot join the queue's wait, so a single clip requested
    // meanwhile cuts the queue short.
    m_waitingClip.clear();
    StartWait(total, std::move(completion));
}

void UiAnimationComponent::Stop() {
    if (Engine::Animation* animation = Animation()) animation->Stop();
}

void UiAnimationComponent::StopByIndex(int /*index*/) {
    Stop();
}

void UiAnimationComponent::Restart() {
    Engine::Animation* animation = Animation();
    if (!animation) return;
    animation->SetEnabled(true);
    if (Engine::AnimationState* state = animation->GetState(animation->DefaultClip())) {
        state->SetWeight(1.0f);
        state->SetTime(0.0f);
        // Sampling writes only playing clips: play it for the moment of the sample.
        animation->Play(state->Name());
        animation->Sample();
        animation->Stop();
    }
    animation->SetEnabled(false);
}

void UiAnimationComponent::PlayClip(Engine::AnimationState* state, Completion completion) {
    if (!state) {
        completion();
        return;
    }
    // A second request made 0.4 seconds into a 1 second clip ends 0.6 seconds later, together with
    // the first.
    if (IsPlaying() && !m_waitingClip.empty() && m_waitingClip == state->Name()) {
        // Not restarted: this request ends with the running play.
        m_waitCompletions.push_back(std::move(completion));
        return;
    }
    Engine::Animation* animation = Animation();
    const std::string name = state->Name();
    const float length = state->Length();
    // Restart leaves the Animation disabled, and a disabled one does not advance.
    animation->SetEnabled(true);
    animation->Stop();
    // The clip played last becomes the default, so a later Play without an index repeats it and
    // Restart rewinds it.
    animation->SetDefaultClip(name);
    animation->Play(name);
    EndWait();
    m_waitingClip = name;
    StartWait(length, std::move(completion));
}

void UiAnimationComponent::StartWait(float seconds, Completion completion) {
    // No routine is started on an inactive object; the request ends at once.
    if (!GetGameObject().ActiveInHierarchy()) {
        m_waitingClip.clear();
        completion();
        return;
    }
    // Each wait gets its own number, so a late end of wait 1 is ignored by OnWaitEnded once wait 2
    // has begun.
    const std::uint64_t waitId = ++m_waitId;
    m_waitCompletions.push_back(std::move(completion));
    m_waiting = true;
    m_wait = Engine::StartRoutine(*this, WaitClip(Engine::Handle<UiAnimationComponent>(*this), seconds,
                                                  [this, waitId] { OnWaitEnded(waitId); }));
}

void UiAnimationComponent::EndWait() {
    // An interrupted play ends its requests now.
    if (m_waiting) m_wait.Stop();
    m_waiting = false;
    m_waitingClip.clear();
    // The list is moved out before the calls because a completion may request another play, which
    // adds to m_waitCompletions.
    std::vector<Completion> completions = std::move(m_waitCompletions);
    m_waitCompletions.clear();
    for (Completion& c : completions) c();
}

void UiAnimationComponent::OnWaitEnded(std::uint64_t waitId) {
    if (waitId != m_waitId || !m_waiting) return;
    m_waiting = false;
    m_waitingClip.clear();
    m_wait = {};
    std::vector<Completion> completions = std::move(m_waitCompletions);
    m_waitCompletions.clear();
    for (Completion& c : completions) c();
}

}  // namespace Quillmont::Core::Ui
