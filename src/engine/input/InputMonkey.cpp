#include "engine/input/InputMonkey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace Engine {

InputMonkey::InputMonkey(Runtime& runtime, Options options)
    : m_runtime(runtime),
      m_options(std::move(options)),
      m_pointer(runtime, kPointerId),
      m_random(m_options.seed) {
    // Planned after the frame, as a player reacts to what was shown; fed from the next Input phase.
    m_hook = m_runtime.AddPhaseHook(
        FramePhase::Late, [this] { Tick(); }, 0);
}

InputMonkey::~InputMonkey() {
    m_runtime.RemovePhaseHook(m_hook);
}

int InputMonkey::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

float InputMonkey::Chance() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

glm::vec2 InputMonkey::Clamp(glm::vec2 point) const {
    const glm::vec2 size = m_runtime.Module<Screen>().Size();
    return glm::clamp(point, glm::vec2(0.0f), glm::max(size - 1.0f, glm::vec2(0.0f)));
}

glm::vec2 InputMonkey::Anywhere() {
    const glm::vec2 size = m_runtime.Module<Screen>().Size();
    // The very edges too, where a finger often lands.
    auto coordinate = [&](float extent) {
        const float edge = Chance();
        if (edge < 0.03f) return 0.0f;
        if (edge < 0.06f) return std::max(extent - 1.0f, 0.0f);
        return std::uniform_real_distribution<float>(0.0f, std::max(extent - 1.0f, 0.0f))(m_random);
    };
    return {coordinate(size.x), coordinate(size.y)};
}

glm::vec2 InputMonkey::TouchPoint() {
    if (m_options.targets && Chance() < 0.5f) {
        m_targets.clear();
        m_options.targets(m_targets);
        if (!m_targets.empty())
            return Clamp(
                m_targets[static_cast<std::size_t>(Between(0, static_cast<int>(m_targets.size()) - 1))].from);
    }
    return Anywhere();
}

void InputMonkey::Frame(std::initializer_list<InputEvent> events) {
    m_pointer.Frame(std::vector<InputEvent>(events));
    m_sent += static_cast<long>(events.size());
}

void InputMonkey::Stroke(glm::vec2 from, glm::vec2 to, int frames) {
    from = Clamp(from);
    to = Clamp(to);
    Frame({InputEvent::PointerDown(kPointerId, from)});
    frames = std::max(frames, 1);
    int step = 0;
    // Four moves a frame on average: touch screens report several between two frames.
    const int steps = frames * 4;
    for (int f = 0; f < frames; ++f) {
        m_frame.clear();
        const int moves = f + 1 == frames ? steps - step : std::min(Between(2, 6), steps - step);
        for (int m = 0; m < moves; ++m) {
            ++step;
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            // A little tremble along the way, as a real finger has.
            const glm::vec2 wobble(static_cast<float>(Between(-4, 4)), static_cast<float>(Between(-4, 4)));
            m_frame.push_back(InputEvent::PointerMove(
                kPointerId, Clamp(glm::mix(from, to, t) + (step < steps ? wobble : glm::vec2(0.0f)))));
        }
        m_pointer.Frame(m_frame);
        m_sent += static_cast<long>(m_frame.size());
    }
    Frame({InputEvent::PointerUp(kPointerId, to)});
}

void InputMonkey::Tick() {
    if (!m_pointer.Idle() || m_sent >= m_options.events) return;
    NextGesture();
}

void InputMonkey::NextGesture() {
    const float pick = Chance();
    if (pick < 0.39f) {
        const glm::vec2 at = TouchPoint();
        Frame({InputEvent::PointerDown(kPointerId, at), InputEvent::PointerUp(kPointerId, at)});
        ++m_counts.taps;
    } else if (pick < 0.44f) {
        // The same button mashed a few frames apart, or twice in one frame.
        const glm::vec2 at = TouchPoint();
        for (int i = Between(2, 6); i > 0; --i) {
            Frame({InputEvent::PointerDown(kPointerId, at), InputEvent::PointerUp(kPointerId, at)});
            if (Chance() < 0.5f) m_pointer.Wait(Between(1, 3));
        }
        ++m_counts.mashes;
    } else if (pick < 0.66f) {
        // A drag: a target's own move when it has one, else from anywhere to anywhere.
        glm::vec2 from = Anywhere(), to = Anywhere();
        if (m_options.targets && Chance() < 0.6f) {
            m_targets.clear();
            m_options.targets(m_targets);
            std::vector<const Target*> movable;
            for (const Target& t : m_targets)
                if (t.to) movable.push_back(&t);
            if (!movable.empty()) {
                const Target& t =
                    *movable[static_cast<std::size_t>(Between(0, static_cast<int>(movable.size()) - 1))];
                const glm::vec2 miss(static_cast<float>(Between(-20, 20)),
                                     static_cast<float>(Between(-20, 20)));
                from = t.from;
                to = *t.to + miss;
            }
        }
        Stroke(from, to, Between(3, 15));
        ++m_counts.drags;
    } else if (pick < 0.86f) {
        // A fast slide: a zigzag of long steps, as across a row of bubbles.
        glm::vec2 at = Clamp(TouchPoint());
        Frame({InputEvent::PointerDown(kPointerId, at)});
        for (int f = Between(2, 10); f > 0; --f) {
            m_frame.clear();
            for (int m = Between(2, 6); m > 0; --m) {
                at = Clamp(at + glm::vec2(static_cast<float>(Between(-240, 240)),
                                          static_cast<float>(Between(-90, 90))));
                m_frame.push_back(InputEvent::PointerMove(kPointerId, at));
            }
            m_pointer.Frame(m_frame);
            m_sent += static_cast<long>(m_frame.size());
        }
        Frame({InputEvent::PointerUp(kPointerId, at)});
        ++m_counts.slides;
    } else if (pick < 0.89f) {
        const glm::vec2 at = TouchPoint();
        Frame({InputEvent::PointerDown(kPointerId, at)});
        m_pointer.Wait(Between(15, 60));
        Frame({InputEvent::PointerUp(kPointerId, at)});
        ++m_counts.longPresses;
    } else if (pick < 0.945f) {
        // A second finger comes down, moves and lifts while the first is held.
        const glm::vec2 first = TouchPoint(), second = Anywhere();
        Frame({InputEvent::PointerDown(kPointerId, first)});
        Frame({InputEvent::PointerDown(kSecondFingerId, second)});
        Frame({InputEvent::PointerMove(kSecondFingerId, Clamp(second + glm::vec2(60.0f, -40.0f))),
               InputEvent::PointerMove(kPointerId, Clamp(first + glm::vec2(-30.0f, 20.0f)))});
        if (Chance() < 0.5f) {
            Frame({InputEvent::PointerUp(kSecondFingerId, second)});
            Frame({InputEvent::PointerUp(kPointerId, first)});
        } else {
            Frame({InputEvent::PointerUp(kPointerId, first)});
            Frame({InputEvent::PointerUp(kSecondFingerId, second)});
        }
        ++m_counts.secondFingers;
    } else if (pick < 0.951f) {
        // The back key (Escape on a desktop), now and then pressed twice in a row. Not too often:
        // it opens the exit pop-up, whose quit ends the game.
        const Key key = Chance() < 0.7f ? Key::Back : Key::Escape;
        for (int i = Chance() < 0.2f ? 2 : 1; i > 0; --i) {
            Frame({InputEvent::KeyDown(key)});
            Frame({InputEvent::KeyUp(key)});
        }
        ++m_counts.backs;
    } else {
        // Hands off for a moment: long enough for a screen to slide in, or the level to move on.
        m_pointer.Wait(Between(20, 90));
        ++m_counts.waits;
        return;
    }
    // The short pause between two gestures.
    if (Chance() < 0.7f) {
        m_pointer.Wait(Between(0, 1));
    } else {
        m_pointer.Wait(Between(2, 10));
    }
}

}  // namespace Engine
