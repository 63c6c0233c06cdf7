#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillmont::Core {

// One repeating call of the TimerManager: every InverseTime scaled seconds once InitialTime has run
// out. The first call comes as soon as the initial delay has passed, because CurInverseTime starts
// full.
class LoopHandleInstance {
public:
    using Action = std::function<void()>;
    // Names an added action for RemoveHandle; std::function cannot be compared.
    using ActionId = std::uint64_t;

    LoopHandleInstance(float initialTime, float inverseTime)
        : InitialTime(initialTime), InverseTime(inverseTime), CurInverseTime(inverseTime) {}

    float InitialTime;  // seconds left before the first call; keeps counting below zero
    float InverseTime;  // the repeat interval
    float CurInverseTime;

    // Calls every action in the order added.
    void Execute();
    ActionId AddHandle(Action action);
    void RemoveHandle(ActionId id);
    void ClearHandle() { m_actions.clear(); }
    bool HasHandle() const { return !m_actions.empty(); }

private:
    friend class TimerManager;
    std::vector<std::pair<ActionId, Action>> m_actions;
    ActionId m_nextId = 1;
    long m_addedFrame = 0;
    bool m_removed = false;
};

}  // namespace Quillmont::Core
