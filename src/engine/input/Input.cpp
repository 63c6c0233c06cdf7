/*
 * Buffers raw pointer and key events and turns them into per-frame input state. Feed only queues;
 * the hook registered in the constructor runs Latch, which resets the one-frame flags, replays the
 * queue through Apply and puts back whatever must wait. A pointer channel or key changes between
 * up and down at most once per latch, so a press and release arriving together still show up in
 * separate frames. The queue, the touch list and the held-key set carry over between latches.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {
// Shared by every pointer while multi-touch is off, so a second finger's events keep their order
// behind the first finger's deferred ones.
constexpr std::int64_t kSinglePointerChannel = std::numeric_limits<std::int64_t>::min();
}

Input::Input(Runtime& runtime) : m_runtime(runtime) {
    // The hook captures this, so the destructor has to remove it, and the runtime must outlive
    // this object.
    m_hook = m_runtime.AddPhaseHook(
        FramePhase::Input, [this] { Latch(); }, kLatchOrder);
}

Input::~Input() {
    m_runtime.RemovePhaseHook(m_hook);
}

void Input::Feed(const InputEvent& event) {
    m_queue.push_back(event);
}

// Drops events not yet latched and leaves the release to the next Latch, so it shows up as
// ordinary one-frame up flags. Events fed after this call are kept.
void Input::ReleaseAll() {
    m_queue.clear();
    m_releaseAllPending = true;
}

std::int64_t Input::PointerChannel(std::int64_t pointerId) const {
    return m_multiTouch ? pointerId : kSinglePointerChannel;
}

// Ended touches stay listed until the next latch but count as lifted here. The pointer is only
// good until m_touches changes.
Touch* Input::FindActiveTouch(std::int64_t id) {
    for (auto& t : m_touches) {
        if (t.id == id && t.phase != TouchPhase::Ended) return &t;
    }
    return nullptr;
}

const Touch* Input::FindActiveTouch(std::int64_t id) const {
    return const_cast<Input*>(this)->FindActiveTouch(id);
}

bool Input::AnyActiveTouch() const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended; });
}

// Tells whether applying the event now would flip a pointer or key between up and down. The answer
// depends on current state, so Latch asks just before each Apply. A repeated down, or a second
// finger with multi-touch off, is no edge.
bool Input::IsEdge(const InputEvent& e) const {
    switch (e.type) {
        case InputEventType::PointerDown:
            if (FindActiveTouch(e.pointerId)) return false;
            return m_multiTouch || !AnyActiveTouch();
        case InputEventType::PointerUp:
            return FindActiveTouch(e.pointerId) != nullptr;
        case InputEventType::PointerMove:
            return false;
        case InputEventType::KeyDown:
            return e.key != Key::Unknown && !KeyHeld(e.key);
        case InputEventType::KeyUp:
            return KeyHeld(e.key);
    }
    return false;
}

// For down, up, down of one pointer in a single frame, the first latch applies the down, the
// second the up and the third the last down.
void Input::Latch() {
    m_pointerDown = false;
    m_pointerUp = false;
    m_pointerCanceled = false;
    m_backPressed = false;
    m_keysDown.reset();
    m_keysUp.reset();
    m_previousPosition = m_position;
    // An ended touch is visible for one frame, then dropped here before new events arrive.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : m_touches) t.phase = TouchPhase::Stationary;

    // Streams that already changed state this frame, and those whose events now wait for the next.
    // The lists and the queue keep their storage from frame to frame: a latch allocates nothing once
    // they have grown to a frame's worth of events.
    std::vector<std::int64_t>& pointerEdged = m_pointerEdged;
    std::vector<std::int64_t>& pointerBlocked = m_pointerBlocked;
    pointerEdged.clear();
    pointerBlocked.clear();
    KeySet keyEdged, keyBlocked;

    if (m_releaseAllPending) {
        m_releaseAllPending = false;
        // Marking released streams as already changed makes a new press in this same batch wait a
        // frame. This must precede ReleaseEverything, which empties m_keysHeld.
        for (const auto& t : m_touches) pointerEdged.push_back(PointerChannel(t.id));
        keyEdged = m_keysHeld;
        ReleaseEverything();
    }
    auto contains = [](const std::vector<std::int64_t>& v, std::int64_t x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };

    std::vector<InputEvent>& pending = m_latching;
    pending.clear();
    // The loop appends deferred events to m_queue, so it has to walk a separate list. Events fed
    // later land behind them, which preserves order.
    pending.swap(m_queue);
    for (const InputEvent& e : pending) {
        const bool edge = IsEdge(e);
        if (e.IsPointer()) {
            const std::int64_t channel = PointerChannel(e.pointerId);
            // Once one event of a channel waits, its later ones wait too, even plain moves;
            // otherwise a move could overtake the up before it.
            if (contains(pointerBlocked, channel) || (edge && contains(pointerEdged, channel))) {
                if (!contains(pointerBlocked, channel)) pointerBlocked.push_back(channel);
                m_queue.push_back(e);
                continue;
            }
            if (edge) pointerEdged.push_back(channel);
        } else {
            const auto k = static_cast<std::size_t>(e.key);
            if (k >= keyBlocked.size()) continue;
            if (keyBlocked.test(k) || (edge && keyEdged.test(k))) {
                keyBlocked.set(k);
                m_queue.push_back(e);
                continue;
            }
            if (edge) keyEdged.set(k);
        }
        Apply(e);
    }
    pending.clear();
}

void Input::ReleaseEverything() {
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Ended;
        if (m_primary && t.id == *m_primary) m_pointerUp = m_pointerCanceled = true;
    }
    m_primary.reset();
    m_pointerHeld = false;
    m_ignoredFingers.clear();
    // Plain assignment loses nothing, because Latch has just cleared m_keysUp.
    m_keysUp = m_keysHeld;
    m_keysHeld.reset();
}

void Input::Apply(const InputEvent& e) {
    if (e.IsPointer()) {
        ApplyPointer(e);
    } else {
        ApplyKey(e);
    }
}

void Input::ApplyPointer(const InputEvent& e) {
    const bool isPrimary = m_primary && *m_primary == e.pointerId;
    switch (e.type) {
        case InputEventType::PointerDown: {
            if (FindActiveTouch(e.pointerId)) return;
            if (!m_multiTouch && AnyActiveTouch()) {
                // Remembered so that this finger's moves don't count as hovering and drag
                // m_position along after the first finger lifts.
                m_ignoredFingers.insert(e.pointerId);
                return;
            }
            m_ignoredFingers.erase(e.pointerId);
            m_touches.push_back({e.pointerId, e.position, TouchPhase::Began});
            // A finger already down is never promoted when the primary lifts; the next new press
            // takes the role.
            if (!m_primary) {
                m_primary = e.pointerId;
                m_pointerDown = true;
                m_pointerHeld = true;
                m_position = e.position;
            }
            return;
        }
        case InputEventType::PointerMove: {
            if (Touch* t = FindActiveTouch(e.pointerId)) {
                t->position = e.position;
                // A touch that began this frame stays Began even if it also moves.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                if (isPrimary) m_position = e.position;
            } else if (!AnyActiveTouch() && !m_ignoredFingers.count(e.pointerId)) {
                m_position = e.position;  // hovering
            }
            return;
        }
        case InputEventType::PointerUp: {
            if (m_ignoredFingers.erase(e.pointerId)) return;
            Touch* t = FindActiveTouch(e.pointerId);
            if (!t) return;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            if (isPrimary) {
                m_primary.reset();
                m_pointerUp = true;
                m_pointerHeld = false;
                m_position = e.position;
            }
            return;
        }
        default:
            return;
    }
}

void Input::ApplyKey(const InputEvent& e) {
    const auto k = static_cast<std::size_t>(e.key);
    if (e.key == Key::Unknown || k >= m_keysHeld.size()) return;
    if (e.type == InputEventType::KeyDown) {
        if (m_keysHeld.test(k)) return;  // auto-repeat
        m_keysHeld.set(k);
        m_keysDown.set(k);
        if (e.key == Key::Escape || e.key == Key::Back) m_backPressed = true;
    } else if (e.type == InputEventType::KeyUp) {
        if (!m_keysHeld.test(k)) return;
        m_keysHeld.reset(k);
        m_keysUp.set(k);
    }
}

}  // namespace Engine
