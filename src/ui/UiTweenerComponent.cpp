/*
 * Plays a list of tweeners in several ways and tells the caller when each request starts and ends.
 * Most requests report the start, call Play on the chosen tweeners and hand the callback to a
 * detached coroutine, which waits for one tweener or for the whole list. PlayQueue instead builds
 * a tween sequence whose completion reports the end. The waits and the sequence refer to the
 * player and its tweeners through handles, so either may be destroyed while a request is pending.
 * A list named by a data template is filled in OnCreated, from the paths Read kept.
 */
#include "ui/UiTweenerComponent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/UiComponentTypes.h"

namespace Quillmont::Core::Ui {

namespace {

using TweenerList = std::vector<Engine::Handle<UiTweener>>;

[[maybe_unused]] const bool kTemplateTypeRegistered = [] {
    Engine::UiComponentTypes::Add<UiTweenerComponent>("UiTweenerComponent", {"tweeners"});
    return true;
}();

// Rounds instead of truncating: 0.35f is stored slightly below 0.35, so a plain cast would give
// 349 where this gives 350.
int ToMilliseconds(float seconds) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0));
}

// A destroyed tweener reads as not playing, which is what lets the polling loops below end.
bool IsPlaying(const Engine::Handle<UiTweener>& tweener) {
    const UiTweener* t = tweener.Get();
    return t && t->IsPlaying();
}

bool AnyPlaying(const TweenerList& tweeners) {
    return std::any_of(tweeners.begin(), tweeners.end(), [](const auto& t) { return IsPlaying(t); });
}

// Both waits run on the wall clock and end without a report once the player is gone, since the
// caller's callback may belong to objects that went with it.
Engine::Task<void> WaitForTweener(Engine::Handle<UiTweenerComponent> self, Engine::Handle<UiTweener> tweener,
                                  std::function<void()> onEnded) {
    // The parameters are taken by value so that they live in the coroutine frame across each
    // suspension. The raw pointer is used only before the first one.
    if (const UiTweener* t = tweener.Get()) {
        if (t->HaveAnyLoopTween()) {
            // An endless loop never stops by itself: one loop of the longest description is the end.
            co_await Engine::Tasks::Delay(ToMilliseconds(t->GetLongestTime()));
        } else {
            // Checked before the first delay, so an idle tweener is not waited for. One that plays
            // for 250 ms is found stopped at the third check after a delay, at about 300 ms.
            while (IsPlaying(tweener)) {
                co_await Engine::Tasks::Delay(UiTweenerComponent::kPollMilliseconds);
                if (!self) co_return;
            }
        }
    }
    if (self) onEnded();
}

Engine::Task<void> WaitForTweeners(Engine::Handle<UiTweenerComponent> self, TweenerList tweeners,
                                   std::function<void()> onEnded) {
    // One looping tweener turns the whole wait into a single delay, as long as the longest
    // description in the list, played or not. A loop of 0.5 seconds beside a one-shot of 0.8
    // seconds ends after 800 ms.
    bool anyLoop = false;
    float longest = 0.0f;
    for (const auto& handle : tweeners) {
        if (const UiTweener* t = handle.Get()) {
            anyLoop = anyLoop || t->HaveAnyLoopTween();
            longest = std::max(longest, t->GetLongestTime());
        }
    }
    if (anyLoop) {
        co_await Engine::Tasks::Delay(ToMilliseconds(longest));
    } else {
        while (AnyPlaying(tweeners)) {
            co_await Engine::Tasks::Delay(UiTweenerComponent::kPollMilliseconds);
            // Stops polling as soon as the player is gone, even if tweeners elsewhere still play.
            // The check after the branches covers the single delay.
            if (!self) co_return;
        }
    }
    if (self) onEnded();
}

}  // namespace

const Engine::Handle<UiTweener>& UiTweenerComponent::At(int index) const {
    if (index < 0 || index >= static_cast<int>(m_tweeners.size())) {
        throw std::out_of_range("UiTweenerComponent: tweener index " + std::to_string(index) +
                                " outside a list of " + std::to_string(m_tweeners.size()));
    }
    return m_tweeners[static_cast<std::size_t>(index)];
}

void UiTweenerComponent::WaitFor(const Engine::Handle<UiTweener>& tweener, PlayStateCallback playState) {
    // The lambda captures no `this`, so it does not depend on the player's address. Forget
    // detaches the task, as nobody awaits it.
    WaitForTweener(Engine::Handle<UiTweenerComponent>(*this), tweener, [playState = std::move(playState)] {
        OnPlayEnded(playState);
    }).Forget();
}

void UiTweenerComponent::WaitForAll(PlayStateCallback playState) {
    // The list is copied into the task: tweeners added or replaced later do not affect this wait.
    WaitForTweeners(Engine::Handle<UiTweenerComponent>(*this), m_tweeners,
                    [playState = std::move(playState)] { OnPlayEnded(playState); })
        .Forget();
}

void UiTweenerComponent::Play(PlayStateCallback playState) {
    ChangePlayState(playState, true);
    for (const auto& handle : m_tweeners) {
        if (UiTweener* t = handle.Get()) t->Play();
    }
    WaitForAll(std::move(playState));
}

void UiTweenerComponent::PlayByIndex(int index, PlayStateCallback playState) {
    // Copied, not referenced, because the start report can run caller code that changes the list.
    // Looking it up first makes a bad index throw before that report.
    const Engine::Handle<UiTweener> target = At(index);
    ChangePlayState(playState, true);
    for (const auto& handle : m_tweeners) {
        UiTweener* t = handle.Get();
        if (t && t != target.Get() && t->IsPlaying()) t->Stop();
    }
    // Calling with 0, 0 starts tweener 0 once; the second call just waits for it, or ends without
    // a delay if it is idle. Calling with 0, 1, 0 starts a tweener each time, since 1 has become
    // the last one played.
    if (UiTweener* t = target.Get(); t && !t->IsPlaying() && t != m_lastPlayedTween.Get()) {
        t->Play();
        m_lastPlayedTween = target;
    }
    WaitFor(target, std::move(playState));
}

void UiTweenerComponent::PlayByType(AnimType type, PlayStateCallback playState) {
    ChangePlayState(playState, true);
    for (const auto& handle : m_tweeners) {
        UiTweener* t = handle.Get();
        if (t && t->AnimType() == type) t->Play();
    }
    // Waits for the whole list, so a tweener of another kind that was already running also holds
    // back the end.
    WaitForAll(std::move(playState));
}

void UiTweenerComponent::PlayRandom(PlayStateCallback playState) {
    // The last tweener is never drawn, except as the only one.
    PlayOne(Engine::Random::Range(0, static_cast<int>(m_tweeners.size()) - 1), std::move(playState));
}

void UiTweenerComponent::PlayRandomRange(int index1, int index2, PlayStateCallback playState) {
    PlayOne(Engine::Random::Range(index1, index2), std::move(playState));
}

// Unlike PlayByIndex, this leaves other tweeners running, plays the target even if it is already
// playing, and does not touch m_lastPlayedTween.
void UiTweenerComponent::PlayOne(int index, PlayStateCallback playState) {
    const Engine::Handle<UiTweener> target = At(index);
    ChangePlayState(playState, true);
    if (UiTweener* t = target.Get()) t->Play();
    WaitFor(target, std::move(playState));
}

void UiTweenerComponent::PlayQueue(PlayStateCallback playState) {
    ChangePlayState(playState, true);
    Stop();
    Engine::SequenceRef queue = Engine::Tweens::CreateSequence();
    for (const auto& handle : m_tweeners) {
        queue.AppendCallback([handle] {
            if (UiTweener* t = handle.Get()) t->Play();
        });
        const UiTweener* t = handle.Get();
        // The interval is fixed while the queue is built. Tweeners of 0.3 and 0.5 seconds start at
        // 0 and 0.3, and the queue completes at 0.8. A looping tweener is not stopped when its
        // interval is over; it runs on beside the next.
        queue.AppendInterval(t ? t->GetLongestTime() : 0.0f);
    }
    // Dies with the player, reporting nothing, like the wall-clock waits.
    queue.SetTarget(Engine::Handle<Engine::Object>(*this));
    queue.OnComplete([playState = std::move(playState)] { OnPlayEnded(playState); });
}

// A pending polling wait then finds the tweeners idle at its next check and reports the end; a
// wait on a looping tweener still runs its full delay.
void UiTweenerComponent::Stop() {
    for (const auto& handle : m_tweeners) {
        if (UiTweener* t = handle.Get()) t->Stop();
    }
}

void UiTweenerComponent::StopByIndex(int index) {
    if (UiTweener* t = At(index).Get()) t->Stop();
}

// Reports neither a start nor an end and begins no wait of its own.
void UiTweenerComponent::Restart() {
    for (const auto& handle : m_tweeners) {
        if (UiTweener* t = handle.Get()) t->Restart();
    }
}

void UiTweenerComponent::Read(Engine::JsonReader& reader) {
    // Tells OnCreated that a template set this player up; one built in code keeps exactly the
    // tweeners it was given.
    m_fromTemplate = true;
    m_tweenerPaths.clear();
    if (auto list = reader.Optional("tweeners")) {
        for (Engine::JsonReader path : list->Array()) m_tweenerPaths.push_back(path.String());
    }
}

void UiTweenerComponent::OnCreated() {
    if (!m_fromTemplate) return;
    m_fromTemplate = false;
    // A missing key and an empty list look the same here, and both take the tweeners on this
    // object.
    if (m_tweenerPaths.empty()) {
        for (UiTweener* tweener : GetGameObject().GetComponents<UiTweener>()) AddTweener(*tweener);
        return;
    }
    // Path order becomes index order for PlayByIndex. A path that yields no tweener is left out,
    // so those after it move down by one.
    for (std::size_t i = 0; i < m_tweenerPaths.size(); ++i) {
        const std::string field = "tweeners[" + std::to_string(i) + "]";
        if (auto* tweener =
                Engine::UiComponentTypes::FindAt<UiTweener>(*this, m_tweenerPaths[i], field.c_str()))
            AddTweener(*tweener);
    }
    m_tweenerPaths.clear();
}

}  // namespace Quillmont::Core::Ui
