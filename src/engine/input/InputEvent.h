#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

// The keys the game and the tools read. Letters follow the keyboard layout, not the key's place.
enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Back,  // the platform's back button (Android)
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Shift,
    Control,
    Alt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

enum class InputEventType : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

// Finger ids are whatever the platform gives; the mouse uses this one.
inline constexpr std::int64_t kMousePointerId = -1;

// One raw event from a backend or a script, in engine screen pixels (origin bottom-left, y up).
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Unknown;

    static InputEvent PointerDown(std::int64_t id, glm::vec2 position) {
        return {InputEventType::PointerDown, id, position, Key::Unknown};
    }
    static InputEvent PointerMove(std::int64_t id, glm::vec2 position) {
        return {InputEventType::PointerMove, id, position, Key::Unknown};
    }
    static InputEvent PointerUp(std::int64_t id, glm::vec2 position) {
        return {InputEventType::PointerUp, id, position, Key::Unknown};
    }
    static InputEvent KeyDown(Key key) { return {InputEventType::KeyDown, 0, glm::vec2(0.0f), key}; }
    static InputEvent KeyUp(Key key) { return {InputEventType::KeyUp, 0, glm::vec2(0.0f), key}; }

    bool IsPointer() const {
        return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
               type == InputEventType::PointerUp;
    }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace Engine
