#pragma once

#include <bitset>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputEvent.h"

namespace Engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The pointer and keyboard as the game sees them in one frame. Backends and scripts Feed raw
// events at any time; the Input phase latches them into this frame's state, so every reader in a
// frame sees the same answer.
//
// Each pointer (or, with multi-touch off, the one tracked pointer) and each key changes state at
// most once per frame: a press and release that both arrive between two frames (a quick tap) are
// reported as down in the first frame and up in the next, so code that reacts to either edge never
// misses one. Events behind a postponed edge wait with it, in order.
class Input final : public RuntimeModule {
public:
    // Phase-hook order of the latch in FramePhase::Input; feeders that must land in the same frame
    // hook in before it.
    static constexpr int kLatchOrder = -100;

    explicit Input(Runtime& runtime);
    ~Input() override;

    static Input& Get() { return Runtime::Current().Module<Input>(); }

    // Queued until the next latch.
    void Feed(const InputEvent& event);

    // The primary pointer: the mouse, or the first finger down.
    bool PointerDown() const { return m_pointerDown; }  // went down this frame
    bool PointerHeld() const { return m_pointerHeld; }
    bool PointerUp() const { return m_pointerUp; }  // went up this frame
    // This frame's PointerUp was ReleaseAll taking the pointer away, not a finger lifting: a
    // reader that acts on a lift (a click) ignores it.
    bool PointerCanceled() const { return m_pointerCanceled; }
    // Engine screen pixels, origin bottom-left, y up. Keeps the last known place after release;
    // follows the mouse while hovering.
    glm::vec2 PointerPosition() const { return m_position; }
    // Movement since the previous frame's latch.
    glm::vec2 PointerDelta() const { return m_position - m_previousPosition; }

    // Off by default: only one finger is tracked, and others are ignored until it lifts.
    bool MultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_multiTouch = enabled; }
    // Every tracked finger (or the mouse while pressed); ended ones stay for the frame they end in.
    const std::vector<Touch>& Touches() const { return m_touches; }

    // Escape or the platform back button went down this frame.
    bool BackPressed() const { return m_backPressed; }
    bool KeyDown(Key key) const { return Test(m_keysDown, key); }
    bool KeyHeld(Key key) const { return Test(m_keysHeld, key); }
    bool KeyUp(Key key) const { return Test(m_keysUp, key); }

    // Releases every pointer and key at the next latch (focus lost, app paused), so nothing stays
    // held for an event the platform will never send.
    void ReleaseAll();

    // Runs the latch now; the Input-phase hook calls this once a frame.
    void Latch();

    std::size_t QueuedEventCount() const { return m_queue.size(); }

private:
    using KeySet = std::bitset<kKeyCount>;
    static bool Test(const KeySet& set, Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < set.size() && set.test(i);
    }

    // Whether applying the event now would press or release something.
    bool IsEdge(const InputEvent& event) const;
    void Apply(const InputEvent& event);
    void ApplyPointer(const InputEvent& event);
    void ApplyKey(const InputEvent& event);
    void ReleaseEverything();
    // The pointer stream an event belongs to for the one-edge-per-frame rule: each finger with
    // multi-touch on, all of them together with it off.
    std::int64_t PointerChannel(std::int64_t pointerId) const;
    // A finger that is down (not one that ended this frame).
    Touch* FindActiveTouch(std::int64_t id);
    const Touch* FindActiveTouch(std::int64_t id) const;
    bool AnyActiveTouch() const;

    Runtime& m_runtime;
    int m_hook = 0;
    std::vector<InputEvent> m_queue;
    // Scratch of the latch: the events it is applying (swapped with the queue) and its per-stream
    // bookkeeping, kept so that their storage is reused.
    std::vector<InputEvent> m_latching;
    std::vector<std::int64_t> m_pointerEdged;
    std::vector<std::int64_t> m_pointerBlocked;
    bool m_releaseAllPending = false;

    bool m_multiTouch = false;
    std::optional<std::int64_t> m_primary;
    std::unordered_set<std::int64_t> m_ignoredFingers;  // pressed while multi-touch was off and busy
    std::vector<Touch> m_touches;

    bool m_pointerDown = false;
    bool m_pointerHeld = false;
    bool m_pointerUp = false;
    bool m_pointerCanceled = false;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_previousPosition{0.0f};

    bool m_backPressed = false;
    KeySet m_keysDown;
    KeySet m_keysHeld;
    KeySet m_keysUp;
};

}  // namespace Engine
