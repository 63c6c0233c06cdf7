/*
 * Counts delayed and repeating calls down on scaled frame time, passes on frame and physics ticks,
 * and sets the global time scale at once or in steps. A frame runs the listeners of UpdateEvent,
 * then the delays, then the loops. The Add methods share the new entry with the caller, and the
 * Step methods count its fields down in place. Callbacks may add or remove entries during a walk,
 * so both walks hold their own reference to the current entry and stay within the entries present
 * at the start.
 */
#include "core/TimerManager.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routines/Routines.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"

namespace Quillmont::Core {

namespace {

// Float frame times add up to a hair under their exact sum (ten frames of 0.1f fall short of 1), so
// a time within a millionth of its mark counts as reached, as the routines' waits do.
constexpr float kTolerance = 1e-6f;

// The coroutine frame keeps its own copies of these by-value parameters across the wait; a
// reference could dangle once the caller had returned.
Engine::Routine WaitThenCall(float second, std::function<void()> action) {
    co_await Engine::Wait::Seconds(second);
    if (action) action();
}

Engine::Routine LerpRoutine(Engine::Handle<TimerManager> timer, float ori, float target, float dur,
                            std::function<void()> callback) {
    // t is the finished share of the change: with dur 0.5 the rate is 2, so a frame of 0.1 s adds
    // 0.2. The clamp makes the last step land on target when t passes 1.
    float t = 0;
    const float rate = 1.0f / dur;
    while (true) {
        co_await Engine::Wait::NextFrame();
        // The manager can be destroyed during the wait, so the handle is asked again after each
        // resume; once it is gone, the routine ends without the callback.
        TimerManager* self = timer.Get();
        if (!self) co_return;
        t += rate * Engine::Time::UnscaledDeltaTime();
        self->ChangeTimeScale(glm::mix(ori, target, std::clamp(t, 0.0f, 1.0f)));
        if (t >= 1) break;
    }
    if (callback) callback();
}

}  // namespace

void TimerManager::Bind(Engine::ServiceContainer& container) {
    container.BindFromTemplate<TimerManager>([](Engine::Runtime& runtime) -> Engine::GameObject& {
        Engine::GameObject& object = runtime.CreateGameObject(kObjectName);
        object.AddComponent<TimerManager>();
        return object;
    });
}

void TimerManager::OnCreated() {
    GetRuntime().DontDestroyOnLoad(GetGameObject());
}

std::shared_ptr<DelayHandleInstance> TimerManager::AddDelayInvoke(float waitTime, WaitToDoHandle handle) {
    auto instance = std::make_shared<DelayHandleInstance>(waitTime, std::move(handle));
    // StepDelays skips an entry stamped with the current frame. Without the stamp, a delay added
    // by an UpdateEvent listener would lose this frame's time at once.
    instance->m_addedFrame = Engine::Time::FrameCount();
    _listDelayHandleInstances.push_back(instance);
    return instance;
}

std::shared_ptr<LoopHandleInstance> TimerManager::AddLoopInvoke(
    float initTime, float inverseTime, std::vector<LoopHandleInstance::Action> actions) {
    auto instance = std::make_shared<LoopHandleInstance>(initTime, inverseTime);
    for (auto& action : actions) instance->AddHandle(std::move(action));
    instance->m_addedFrame = Engine::Time::FrameCount();
    _listLoopHandleInstances.push_back(instance);
    return instance;
}

void TimerManager::RemoveLoopHandle(const std::shared_ptr<LoopHandleInstance>& instance) {
    if (!instance) return;
    instance->ClearHandle();
    // StepLoops tests this flag, so an entry removed earlier in the same walk does not run
    // although it is still in the list.
    instance->m_removed = true;
    // A removal from inside a repeating call is swept after the walk, so no entry is skipped.
    if (!m_walkingLoops) std::erase(_listLoopHandleInstances, instance);
}

void TimerManager::StartWaitRoutine(float second, std::function<void()> action,
                                    Engine::RoutineHandle& routine) {
    routine = Engine::StartRoutine(*this, WaitThenCall(second, std::move(action)));
}

void TimerManager::ChangeTimeScale(float scale) {
    // Saved before the new scale is set, for RecoveryTimeScale. From scale 1, ChangeTimeScale(0.5)
    // saves 1; a TempChangeTimeScale(0) after it saves nothing, so recovery gives 1, not 0.5.
    curTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(scale);
}

void TimerManager::TempChangeTimeScale(float scale) {
    Engine::Time::SetTimeScale(scale);
}

void TimerManager::RecoveryTimeScale() {
    Engine::Time::SetTimeScale(curTimeScale);
}

void TimerManager::InitTimeScale() {
    Engine::Time::SetTimeScale(1);
}

Engine::RoutineHandle TimerManager::LerpTimeScale(float ori, float target, float dur,
                                                  std::function<void()> callback) {
    // No duration is a jump; 1 / 0 would step by infinity and give NaN on a zero-length frame.
    if (!(dur > 0)) {
        // The negated test also brings a negative or NaN dur here. The callback then runs before
        // this method returns, and the handle is empty.
        ChangeTimeScale(target);
        if (callback) callback();
        return {};
    }
    return Engine::StartRoutine(
        *this, LerpRoutine(Engine::Handle<TimerManager>(this), ori, target, dur, std::move(callback)));
}

void TimerManager::OnFrame() {
    UpdateEvent.Invoke();
    const float deltaTime = Engine::Time::DeltaTime();
    const long frame = Engine::Time::FrameCount();
    StepDelays(deltaTime, frame);
    StepLoops(deltaTime, frame);
}

void TimerManager::OnPhysicsStep() {
    FixedUpdateEvent.Invoke();
}

void TimerManager::StepDelays(float deltaTime, long frame) {
    // Backwards over the entries there were at the start: expired ones go during the walk, and one
    // added by a call lands past the walk, for the next frame.
    for (std::size_t i = _listDelayHandleInstances.size(); i-- > 0;) {
        if (i >= _listDelayHandleInstances.size()) continue;
        std::shared_ptr<DelayHandleInstance> entry = _listDelayHandleInstances[i];
        if (entry->m_addedFrame == frame) continue;
        entry->WaitTime -= deltaTime;
        if (entry->WaitTime <= kTolerance) {
            // Erased before the call, so PendingDelayCount no longer includes it while the call
            // runs. Delays that expire in the same frame run last added first.
            _listDelayHandleInstances.erase(_listDelayHandleInstances.begin() +
                                            static_cast<std::ptrdiff_t>(i));
            entry->Execute();
        }
    }
}

void TimerManager::StepLoops(float deltaTime, long frame) {
    m_walkingLoops = true;
    // Entries added by a call land past this count, and removals only set a flag during the walk,
    // so the indexes stay valid.
    const std::size_t count = _listLoopHandleInstances.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<LoopHandleInstance> entry = _listLoopHandleInstances[i];
        if (entry->m_removed || entry->m_addedFrame == frame) continue;
        entry->InitialTime -= deltaTime;
        if (entry->InitialTime > kTolerance) continue;
        // The frame that ends the initial wait already counts towards the interval: with waits of
        // 0.5 and 1 and frames of 0.25, the first call comes in the fifth counted frame, at 1.25
        // s.
        entry->CurInverseTime += deltaTime;
        if (entry->CurInverseTime >= entry->InverseTime - kTolerance) {
            entry->Execute();
            entry->CurInverseTime = 0;
        }
    }
    m_walkingLoops = false;
    std::erase_if(_listLoopHandleInstances, [](const auto& entry) { return entry->m_removed; });
}

}  // namespace Quillmont::Core
