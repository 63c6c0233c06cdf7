#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/DelayHandleInstance.h"
#include "core/LoopHandleInstance.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/routines/RoutineHandle.h"

namespace Engine {
class ServiceContainer;
}

namespace Quillmont::Core {

// Delayed and repeating calls, per-frame and per-physics-step events, and the global time scale.
// One per runtime, made on first request from the container on an object "(Singleton)UITimerManager"
// that survives scene changes (see Bind).
//
// Delays and repeats count scaled game time, so at time scale 0 they hold. A call scheduled in a
// frame is first counted down in the next one, whatever the order of the components that frame:
// a delay of 0 s runs in the next frame. LerpTimeScale steps on unscaled time, so a change
// towards 0 still finishes.
class TimerManager : public Engine::Component {
public:
    static constexpr const char* kObjectName = "(Singleton)UITimerManager";

    // Binds the service lazily: the first Resolve makes its object.
    static void Bind(Engine::ServiceContainer& container);

    float curTimeScale = 1;  // saved by the last ChangeTimeScale

    Engine::Event<> UpdateEvent;
    Engine::Event<> FixedUpdateEvent;

    void Build() {}

    std::shared_ptr<DelayHandleInstance> AddDelayInvoke(float waitTime, WaitToDoHandle handle);
    std::shared_ptr<LoopHandleInstance> AddLoopInvoke(float initTime, float inverseTime,
                                                      std::vector<LoopHandleInstance::Action> actions);
    // Clears its callbacks and drops it; harmless on none or on one already removed.
    void RemoveLoopHandle(const std::shared_ptr<LoopHandleInstance>& instance);

    // Waits `second` scaled seconds on a routine of this object, then calls `action` if set.
    void StartWaitRoutine(float second, std::function<void()> action, Engine::RoutineHandle& routine);

    void ChangeTimeScale(float scale);
    void TempChangeTimeScale(float scale);
    void RecoveryTimeScale();
    void InitTimeScale();
    // From `ori` to `target` over `dur` unscaled seconds, each step through ChangeTimeScale (so
    // curTimeScale ends holding the step before the last); `callback` once it is done.
    Engine::RoutineHandle LerpTimeScale(float ori, float target, float dur, std::function<void()> callback);

    std::size_t PendingDelayCount() const { return _listDelayHandleInstances.size(); }
    std::size_t LoopCount() const { return _listLoopHandleInstances.size(); }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void StepDelays(float deltaTime, long frame);
    void StepLoops(float deltaTime, long frame);

    std::vector<std::shared_ptr<DelayHandleInstance>> _listDelayHandleInstances;
    std::vector<std::shared_ptr<LoopHandleInstance>> _listLoopHandleInstances;
    bool m_walkingLoops = false;
};

}  // namespace Quillmont::Core
