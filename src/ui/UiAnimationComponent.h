#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/UiBaseAnimUtil.h"

namespace Engine {
class Animation;
class AnimationState;
}  // namespace Engine

namespace Quillmont::Core::Ui {

// The clip-based animation player: plays the clips of the Animation on its own object by index, by
// kind (through its clip-per-kind table), at random or all in a row, and reports each request's end
// once its clip has run its length in game time. Requesting the clip that is already playing does
// not restart it; another clip cuts the running one short and ends its requests at once.
class UiAnimationComponent final : public UiBaseAnimUtil {
public:
    using UiBaseAnimUtil::Play;
    using UiBaseAnimUtil::PlayByIndex;
    using UiBaseAnimUtil::PlayByType;
    using UiBaseAnimUtil::PlayRandom;

    // Which clip (by state index) plays for which kind.
    struct AnimClipType {
        int m_index = 0;
        AnimType m_animType = AnimType::None;

        int Index() const { return m_index; }
        // (Not named AnimType: a member of that name would hide the enum within the struct.)
        Ui::AnimType Type() const { return m_animType; }
    };

    void SetAnimClipTypes(std::vector<AnimClipType> types) { m_animClipTypes = std::move(types); }
    void AddAnimClipType(int index, AnimType type) { m_animClipTypes.push_back({index, type}); }
    const std::vector<AnimClipType>& AnimClipTypes() const { return m_animClipTypes; }

    // True while a wait for the end of a clip runs.
    bool IsPlaying() const;
    // The Animation on this object, looked up (and its clips listed) on first use; null without one.
    Engine::Animation* Animation();

    // The default clip.
    void Play(PlayStateCallback playState) override;
    void PlayByIndex(int index, PlayStateCallback playState) override;
    // The clip of the first table entry for the kind; nothing plays (the end comes at once) without one.
    void PlayByType(AnimType type, PlayStateCallback playState) override;
    // Any clip but the last (clip 0 when there is one).
    void PlayRandom(PlayStateCallback playState) override;
    // A clip from index1 inclusive to index2 exclusive (index1 when equal).
    void PlayRandomRange(int index1, int index2, PlayStateCallback playState) override;
    // Every clip in order, each starting when the one before has ended; the end is reported once,
    // after the sum of their lengths.
    void PlayQueue(PlayStateCallback playState) override;
    // Stops the clips; a running wait still reports its end when its time is up.
    void Stop() override;
    void StopByIndex(int index) override;
    // Puts the default clip's first frame on the object, leaving the Animation disabled; the next
    // play enables it again.
    void Restart() override;

private:
    using Completion = std::function<void()>;

    // Null (with a warning when the object has no Animation or it has no clips) for a bad index.
    Engine::AnimationState* StateAt(int index);
    void PlayClip(Engine::AnimationState* state, Completion completion);
    void StartWait(float seconds, Completion completion);
    void EndWait();
    void OnWaitEnded(std::uint64_t waitId);

    std::vector<AnimClipType> m_animClipTypes;
    bool m_looked = false;
    Engine::Handle<Engine::Animation> m_animation;
    std::vector<std::string> m_states;  // state names in the Animation's order when first looked up
    Engine::RoutineHandle m_wait;
    std::uint64_t m_waitId = 0;
    bool m_waiting = false;
    std::string m_waitingClip;  // the clip the running wait is for; empty for a queue
    std::vector<Completion> m_waitCompletions;
};

}  // namespace Quillmont::Core::Ui
