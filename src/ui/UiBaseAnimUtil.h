#pragma once

#include "engine/core/Component.h"
#include "ui/AnimType.h"

namespace Quillmont::Core::Ui {

// Common base of the UI animation players. The callback-free calls are fire and forget; the
// overridable ones report the request's start and end to a play-state callback (which may be
// empty). Players override all of them; derived classes need
// `using UiBaseAnimUtil::Play; ...` to keep the callback-free overloads visible.
class UiBaseAnimUtil : public Engine::Component {
public:
    void Play();
    void PlayByIndex(int index);
    void PlayByType(AnimType type);
    void PlayRandom();

    virtual void Play(PlayStateCallback playState) = 0;
    virtual void PlayByIndex(int index, PlayStateCallback playState) = 0;
    virtual void PlayByType(AnimType type, PlayStateCallback playState) = 0;
    virtual void PlayRandom(PlayStateCallback playState) = 0;
    virtual void PlayRandomRange(int index1, int index2, PlayStateCallback playState) = 0;
    virtual void PlayQueue(PlayStateCallback playState) = 0;
    virtual void Stop() = 0;
    virtual void StopByIndex(int index) = 0;
    virtual void Restart() = 0;

protected:
    // +1 when isInc, else -1; nothing without a callback.
    static void ChangePlayState(const PlayStateCallback& playState, bool isInc);
    static void OnPlayEnded(const PlayStateCallback& playState);
};

}  // namespace Quillmont::Core::Ui
