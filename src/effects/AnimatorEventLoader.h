#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Animator;
}

// Attaches callbacks to moments of an animator's clips at run time: each added event calls DoEvent
// with its own id, which runs the callback stored for it. Events change the clip itself, so give
// the animator private copies first (BuildBind with rebuildAnimClip) unless every user of the clip
// should get them.
class AnimatorEventLoader final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    using EventHandle = std::function<void()>;
    using ClipPtr = std::shared_ptr<const Engine::AnimationClip>;

    static constexpr std::int32_t kFirstEventId = INT32_MIN;
    static constexpr std::string_view kEventFunction = "DoEvent";

    // The loader on the animator's object, added (after copying the clips, when asked) if there is
    // none yet.
    static AnimatorEventLoader& BuildBind(Engine::Animator& animator, bool rebuildAnimClip);
    // Gives the animator private copies of all its clips, or of the one named `clipName`, through an
    // override controller over its controller.
    static void RebuildInstantiateAnimatorClips(Engine::Animator& animator, bool allClips,
                                                const std::string& clipName);

    void SetAnimator(Engine::Animator* animator) { _animator = animator; }
    Engine::Animator* GetAnimator() const { return _animator.Get(); }
    void Init() { ResetEventId(); }
    void ResetEventId() { _eventId = kFirstEventId; }
    // The next id (then counts on).
    std::int32_t GetEventId();

    // An event at clip length x normalizedTime that runs `handle`. Nothing for a null clip. The clip
    // is changed in place: every player of it gets the event. Returns the event's id.
    std::int32_t AddEvent(const ClipPtr& clip, float normalizedTime, EventHandle handle);
    void DoEvent(int eventID);
    void AddToClipEventIdList(const ClipPtr& clip, std::int32_t eventId);
    // Drops the clip's callbacks and removes every event from the clip.
    void RemoveClipEvent(const ClipPtr& clip);
    // Drops only the callback: the clip keeps its event, which then does nothing.
    void RemoveEventForEventId(int eventID);
    void RemoveAllEvent();

    bool OnAnimationEvent(std::string_view functionName, const Engine::AnimationEventArgs& args) override;

private:
    static Engine::AnimationClip& Editable(const ClipPtr& clip);

    Engine::Handle<Engine::Animator> _animator;
    std::map<int, EventHandle> _dicEventHandles;
    std::map<ClipPtr, std::vector<std::int32_t>> _dicClipEventIds;
    std::int32_t _eventId = kFirstEventId;
};
