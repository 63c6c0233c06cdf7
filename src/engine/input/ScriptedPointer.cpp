/*
 * Stores a script as one flat list of events plus a list of end offsets, one offset per frame. The
 * appending calls write both lists and update the position and pressed state at once, so later
 * calls build on where the script will end, not on where playback is. Once a frame, the
 * Input-phase hook sends one step to the outlet or to Input, until none are left.
 */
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
    if (Idle()) return;
    Input& input = m_runtime.Module<Input>();
    // With ends {1, 1, 3}, step 0 feeds event 0, step 1 feeds nothing and step 2 feeds events 1
    // and 2.
    const std::size_t begin = m_nextStep == 0 ? 0 : m_stepEnds[m_nextStep - 1];
    const std::size_t end = m_stepEnds[m_nextStep];
    for (std::size_t i = begin; i < end; ++i) {
        if (m_outlet) {
            m_outlet(m_events[i]);
        } else {
            input.Feed(m_events[i]);
        }
    }
    ++m_nextStep;
    if (Idle()) {
        Clear();
    } else if (m_nextStep >= 64 && m_nextStep * 2 >= m_stepEnds.size()) {
        // Most of the storage is played: move what is left to the front.
        m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(end));
        m_stepEnds.erase(m_stepEnds.begin(), m_stepEnds.begin() + static_cast<std::ptrdiff_t>(m_nextStep));
        // The offsets still count the erased events. After 64 of 100 one-event steps, the ends 65
        // to 100 become 1 to 36.
        for (std::size_t& e : m_stepEnds) e -= end;
        m_nextStep = 0;
    }
}

// Also runs when playback catches up, so the position and pressed state are kept for steps
// appended later.
void ScriptedPointer::Clear() {
    m_events.clear();
    m_stepEnds.clear();
    m_nextStep = 0;
}

void ScriptedPointer::Track(const InputEvent& e) {
    if (!e.IsPointer() || e.pointerId != m_pointerId) return;
    m_position = e.position;
    if (e.type == InputEventType::PointerDown) m_pressed = true;
    if (e.type == InputEventType::PointerUp) m_pressed = false;
}

ScriptedPointer& ScriptedPointer::Append(const InputEvent* events, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Track(events[i]);
        m_events.push_back(events[i]);
    }
    // Recorded even when count is 0, so an empty step still takes a frame.
    m_stepEnds.push_back(m_events.size());
    return *this;
}

ScriptedPointer& ScriptedPointer::Append(std::initializer_list<InputEvent> events) {
    return Append(events.begin(), events.size());
}

ScriptedPointer& ScriptedPointer::Frame(std::vector<InputEvent> events) {
    return Append(events.data(), events.size());
}

ScriptedPointer& ScriptedPointer::Press(glm::vec2 position) {
    return Append({InputEvent::PointerDown(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::MoveTo(glm::vec2 position) {
    return Append({InputEvent::PointerMove(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::Release() {
    return Append({InputEvent::PointerUp(m_pointerId, m_position)});
}

ScriptedPointer& ScriptedPointer::Tap(glm::vec2 position) {
    return Append(
        {InputEvent::PointerDown(m_pointerId, position), InputEvent::PointerUp(m_pointerId, position)});
}

ScriptedPointer& ScriptedPointer::Wait(int frames) {
    // Repeating the last end makes an empty step; zero or fewer frames adds none.
    for (int i = 0; i < frames; ++i) m_stepEnds.push_back(m_events.size());
    return *this;
}

ScriptedPointer& ScriptedPointer::MoveOver(glm::vec2 to, int frames) {
    // Copied first, because each MoveTo changes m_position through Track. From x 0 to 100 in 4
    // frames gives 25, 50, 75, 100.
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
