#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace Engine {

// Plays a pointer script into Input, one scripted step per frame, for tests and the autoplayer.
// Each call below appends steps; every frame's Input phase feeds the next step just before the
// latch, so a step's events are visible to everything in that frame. Must not outlive the runtime.
class ScriptedPointer {
public:
    static constexpr int kHookOrder = Input::kLatchOrder - 10;

    explicit ScriptedPointer(Runtime& runtime, std::int64_t pointerId = 0);
    ~ScriptedPointer();
    ScriptedPointer(const ScriptedPointer&) = delete;
    ScriptedPointer& operator=(const ScriptedPointer&) = delete;

    // One frame each.
    ScriptedPointer& Press(glm::vec2 position);
    ScriptedPointer& MoveTo(glm::vec2 position);
    ScriptedPointer& Release();
    // Down and up in the same frame: the latch reports the up one frame later.
    ScriptedPointer& Tap(glm::vec2 position);
    // Frames with no event (the pointer stays as it is).
    ScriptedPointer& Wait(int frames);
    // Moves over `frames` frames in equal steps, ending on the target.
    ScriptedPointer& MoveOver(glm::vec2 to, int frames);
    // Press at `from`, move to `to` over `frames` frames, release there: frames + 2 frames in all.
    ScriptedPointer& DragTo(glm::vec2 from, glm::vec2 to, int frames);
    // Any events as one frame, for cases the helpers do not cover.
    ScriptedPointer& Frame(std::vector<InputEvent> events);

    // Where the steps' events go instead of Input: a backend that plays them as real platform
    // events (the browser test's finger), which reach Input through the platform as a user's would.
    using Outlet = std::function<void(const InputEvent&)>;
    void SetOutlet(Outlet outlet) { m_outlet = std::move(outlet); }

    // Nothing left to feed.
    bool Idle() const { return m_nextStep == m_stepEnds.size(); }
    std::size_t PendingFrames() const { return m_stepEnds.size() - m_nextStep; }
    void Clear();

    // Where the script leaves the pointer after every queued step, and whether it is pressed then.
    glm::vec2 ScriptedPosition() const { return m_position; }
    bool ScriptedPressed() const { return m_pressed; }
    std::int64_t PointerId() const { return m_pointerId; }

private:
    void FeedNextStep();
    void Track(const InputEvent& event);
    ScriptedPointer& Append(const InputEvent* events, std::size_t count);
    ScriptedPointer& Append(std::initializer_list<InputEvent> events);

    Runtime& m_runtime;
    Outlet m_outlet;
    std::int64_t m_pointerId;
    int m_hook = 0;
    // The steps' events one after another, and where each step ends in them; fed steps are
    // dropped in bulk, so a script that keeps being extended reuses the same storage.
    std::vector<InputEvent> m_events;
    std::vector<std::size_t> m_stepEnds;
    std::size_t m_nextStep = 0;
    glm::vec2 m_position{0.0f};
    bool m_pressed = false;
};

}  // namespace Engine
