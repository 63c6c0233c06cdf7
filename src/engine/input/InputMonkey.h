#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedPointer.h"

namespace Engine {

class Runtime;

// Seeded random input for robustness runs: taps, double taps, button mashing, drags, fast
// slides, long presses, a second finger and the back key, played through a ScriptedPointer so
// they take the real input path (Input's latch, the raycasts, the UI's event system) one frame at
// a time. Between gestures it waits a few frames, now and then long enough for a screen to come
// up. The same seed and the same game give the same events.
//
// Where it touches: anywhere on the screen, or, half the time when a targets callback is given,
// at something worth touching: a button's centre, or a drag from a piece to where it belongs.
// Must not outlive the runtime.
class InputMonkey {
public:
    struct Target {
        glm::vec2 from{0.0f};
        std::optional<glm::vec2> to;  // a drag's end, when the target is something to move
    };
    using Targets = std::function<void(std::vector<Target>&)>;

    struct Options {
        std::uint32_t seed = 1;
        // Input events to send in all (a tap is two: down and up); it stops after the gesture that
        // reaches this.
        long events = 100000;
        Targets targets;
    };

    // How many of each gesture were made.
    struct Counts {
        long taps = 0, mashes = 0, drags = 0, slides = 0, longPresses = 0, secondFingers = 0, backs = 0;
        long waits = 0;  // pauses long enough for a screen to come up
    };

    InputMonkey(Runtime& runtime, Options options);
    ~InputMonkey();
    InputMonkey(const InputMonkey&) = delete;
    InputMonkey& operator=(const InputMonkey&) = delete;

    // Every event sent and played.
    bool Done() const { return m_sent >= m_options.events && m_pointer.Idle(); }
    long EventsSent() const { return m_sent; }
    const Counts& GestureCounts() const { return m_counts; }
    // The pointer the gestures play through (tests look at what is queued).
    const ScriptedPointer& Pointer() const { return m_pointer; }

    static constexpr std::int64_t kPointerId = 0;
    static constexpr std::int64_t kSecondFingerId = 1;

private:
    void Tick();
    void NextGesture();
    // A point anywhere on the screen, or at a target's start.
    glm::vec2 Anywhere();
    glm::vec2 TouchPoint();
    glm::vec2 Clamp(glm::vec2 point) const;
    // Queues one frame with these events, counting them.
    void Frame(std::initializer_list<InputEvent> events);
    // Presses at `from`, moves to `to` in `frames` frames of one to three moves each, releases.
    void Stroke(glm::vec2 from, glm::vec2 to, int frames);
    int Between(int low, int high);  // uniform in [low, high]
    float Chance();                  // uniform in [0, 1)

    Runtime& m_runtime;
    Options m_options;
    ScriptedPointer m_pointer;
    std::mt19937 m_random;
    int m_hook = 0;
    long m_sent = 0;
    Counts m_counts;
    std::vector<Target> m_targets;  // kept so that asking for targets reuses its storage
    std::vector<InputEvent> m_frame;
};

}  // namespace Engine
