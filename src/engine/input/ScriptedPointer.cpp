#include "engine/input/ScriptedPointer.h"

#include <algorithm>

namespace Engine {

ScriptedPointer::ScriptedPointer(Runtime& runtime, std::int64_t pointerId)
    : m_runtime(runtime), m_pointerId(pointerId) {
    m_runtime.Module<Input>();  // the latch must exist to consume what this feeds
    m_hook = m_runtime.AddPhaseHook(
        FramePhase::Input, [this] { FeedNextStep(); }, kHookOrder);
}

ScriptedPointer::~ScriptedPointer() {
    m_runtime.RemovePhaseHook(m_hook);
}

void ScriptedPointer::FeedNextStep() {
    if (m_steps.empty()) return;
    Input& input = m_runtime.Module<Input>();
    for (const InputEvent& e : m_steps.front()) input.Feed(e);
    m_steps.pop_front();
}

ScriptedPointer& ScriptedPointer::Frame(std::vector<InputEvent> events) {
    for (const InputEvent& e : events) {
        if (!e.IsPointer() || e.pointerId != m_pointerId) continue;
        m_position = e.position;
        if (e.type == InputEventType::PointerDown) m_pressed = true;
        if (e.type == InputEventType::PointerUp) m_pressed = false;
    }
    m_steps.push_back(std::move(events));
    return *this;
}

ScriptedPointer& ScriptedPointer::Press(glm::vec2 position) {
    return Frame({InputEvent::PointerDown(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::MoveTo(glm::vec2 position) {
    return Frame({InputEvent::PointerMove(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::Release() {
    return Frame({InputEvent::PointerUp(m_pointerId, m_position)});
}

ScriptedPointer& ScriptedPointer::Tap(glm::vec2 position) {
    return Frame(
        {InputEvent::PointerDown(m_pointerId, position), InputEvent::PointerUp(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) m_steps.emplace_back();
    return *this;
}

ScriptedPointer& ScriptedPointer::MoveOver(glm::vec2 to, int frames) {
    const glm::vec2 from = m_position;
    frames = std::max(frames, 1);
    for (int i = 1; i < frames; ++i) {
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    MoveTo(to);  // exactly, whatever the rounding on the way
    return *this;
}

ScriptedPointer& ScriptedPointer::DragTo(glm::vec2 from, glm::vec2 to, int frames) {
    Press(from);
    MoveOver(to, frames);
    return Release();
}

}  // namespace Engine
