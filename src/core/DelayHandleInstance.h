#pragma once

#include <functional>

namespace Quillmont::Core {

// A callback with no arguments and no result, as the timer service calls it.
using WaitToDoHandle = std::function<void()>;

// One pending delayed call of the TimerManager. The caller may keep it to forget the callback or
// restart the countdown; the timer drops it once it has expired.
class DelayHandleInstance {
public:
    DelayHandleInstance(float waitTime, WaitToDoHandle handle)
        : WaitTime(waitTime), Handle(std::move(handle)) {}

    float WaitTime;  // scaled seconds left
    WaitToDoHandle Handle;

    void Execute() const {
        if (Handle) Handle();
    }
    // The entry still expires, silently.
    void ClearHandle() { Handle = nullptr; }
    void Reset(float waitTime) { WaitTime = waitTime; }

private:
    friend class TimerManager;
    long m_addedFrame = 0;  // counted down from the frame after this one
};

}  // namespace Quillmont::Core
