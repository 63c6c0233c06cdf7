/*
 * Runs stored callbacks when playback reaches chosen moments of animation clips. BuildBind finds
 * or adds the component, AddEvent writes an event carrying a fresh id into the clip and stores the
 * callback under that id, and OnAnimationEvent hands a fired event's id to DoEvent, which looks
 * the callback up. A second map lists the ids per clip, so that removal can drop callbacks and
 * clip events together. Clips are edited in place, so private copies have to be made before events
 * are added.
 */
#include "effects/AnimatorEventLoader.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

AnimatorEventLoader& AnimatorEventLoader::BuildBind(Engine::Animator& animator, bool rebuildAnimClip) {
    // A loader already present is returned before the rebuild flag is looked at, so a repeated
    // call does not swap out the clips that hold its events.
    if (auto* existing = animator.GetComponent<AnimatorEventLoader>()) return *existing;
    if (rebuildAnimClip) RebuildInstantiateAnimatorClips(animator, true, "");
    auto& loader = animator.GetGameObject().AddComponent<AnimatorEventLoader>();
    loader._animator = &animator;
    loader._eventId = kFirstEventId;
    return loader;
}

void AnimatorEventLoader::RebuildInstantiateAnimatorClips(Engine::Animator& animator, bool allClips,
                                                          const std::string& clipName) {
    const Engine::AnimatorController* controller = animator.Controller();
    if (!controller) return;
    Engine::AnimatorOverrideController overrides(*controller);
    if (allClips) {
        std::vector<std::shared_ptr<Engine::AnimationClip>> copies;
        for (const ClipPtr& clip : controller->GetAnimationClips()) {
            if (!clip) continue;
            // Overrides are keyed by name, so one copy is made per name: for Run, Idle, Run the
            // third clip is logged and skipped.
            bool seen = false;
            for (const auto& copy : copies) seen = seen || copy->Name() == clip->Name();
            if (seen) {
                Engine::Log::Error("存在同名的动画片段：" + clip->Name());
                continue;
            }
            copies.push_back(std::make_shared<Engine::AnimationClip>(*clip));
        }
        for (const auto& copy : copies) overrides.Override(copy->Name(), ClipPtr(copy));
    } else {
        for (const ClipPtr& clip : controller->GetAnimationClips()) {
            if (!clip || clip->Name() != clipName) continue;
            auto copy = std::make_shared<Engine::AnimationClip>(*clip);
            copy->SetName(clipName);
            overrides.Override(clipName, ClipPtr(copy));
            break;
        }
    }
    animator.SetController(overrides);
}

std::int32_t AnimatorEventLoader::GetEventId() {
    const std::int32_t id = _eventId;
    // Wraps instead of overflowing after 2^32 ids.
    _eventId = static_cast<std::int32_t>(static_cast<std::uint32_t>(_eventId) + 1u);
    return id;
}

Engine::AnimationClip& AnimatorEventLoader::Editable(const ClipPtr& clip) {
    // Clips are shared read-only by their players; adding events in place is this class's purpose.
    // The engine makes every clip it hands out as a non-const object, so the cast is sound.
    return const_cast<Engine::AnimationClip&>(*clip);
}

std::int32_t AnimatorEventLoader::AddEvent(const ClipPtr& clip, float normalizedTime, EventHandle handle) {
    if (!clip) return 0;
    const std::int32_t id = GetEventId();
    Engine::AnimationEvent event;
    // A normalizedTime of 0.5 on a 2 second clip gives 1 second; the value is not clamped here.
    event.time = clip->Length() * normalizedTime;
    event.functionName = std::string(kEventFunction);
    event.intParameter = id;
    Editable(clip).AddEvent(std::move(event));
    _dicEventHandles[id] = std::move(handle);
    AddToClipEventIdList(clip, id);
    return id;
}

void AnimatorEventLoader::DoEvent(int eventID) {
    auto it = _dicEventHandles.find(eventID);
    // An id whose callback was removed, or an empty callback, ends here quietly.
    if (it == _dicEventHandles.end() || !it->second) return;
    // A copy: the callback may remove its own event.
    EventHandle handle = it->second;
    handle();
}

void AnimatorEventLoader::AddToClipEventIdList(const ClipPtr& clip, std::int32_t eventId) {
    _dicClipEventIds[clip].push_back(eventId);
}

void AnimatorEventLoader::RemoveClipEvent(const ClipPtr& clip) {
    auto it = _dicClipEventIds.find(clip);
    // A clip with no listed ids returns here and keeps its events.
    if (it == _dicClipEventIds.end()) return;
    for (std::int32_t id : it->second) _dicEventHandles.erase(id);
    _dicClipEventIds.erase(it);
    Editable(clip).ClearEvents();
}

void AnimatorEventLoader::RemoveEventForEventId(int eventID) {
    _dicEventHandles.erase(eventID);
}

void AnimatorEventLoader::RemoveAllEvent() {
    for (const auto& [clip, ids] : _dicClipEventIds) Editable(clip).ClearEvents();
    _dicClipEventIds.clear();
    _dicEventHandles.clear();
    // Numbering can start over because the callbacks stored under the old ids, and the listed
    // clips' events, have just been cleared.
    _eventId = kFirstEventId;
}

bool AnimatorEventLoader::OnAnimationEvent(std::string_view functionName,
                                           const Engine::AnimationEventArgs& args) {
    // Other function names are reported as unhandled; DoEvent is reported as handled even when no
    // callback is stored for the id.
    if (functionName != kEventFunction) return false;
    DoEvent(args.IntParameter());
    return true;
}
