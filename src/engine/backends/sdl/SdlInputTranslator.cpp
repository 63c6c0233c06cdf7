/*
 * Maps one SDL event at a time to at most one engine event and keeps nothing between calls.
 * Translate picks the path by event type: mouse positions pass through WindowToScreen, finger
 * positions through TouchToScreen and key codes through TranslateKey. Both position paths end in
 * drawable pixels with y up, so mouse and touch share one scale. The sizes come in with each call,
 * so they must be the window's current ones.
 */
#include "engine/backends/sdl/SdlInputTranslator.h"

#include <algorithm>

namespace Engine {

namespace {
// Drawable pixels per window unit: 1080 over 540 gives 2. Both sides are raised to at least 1, so
// a zero size neither divides by zero nor yields a zero ratio, which ScreenToWindow divides by.
float Ratio(int drawable, int window) {
    return static_cast<float>(std::max(drawable, 1)) / std::max(window, 1);
}
}  // namespace

glm::vec2 SdlInputTranslator::WindowToScreen(float x, float y, const SdlWindowSize& size) {
    const float sx = Ratio(size.drawableWidth, size.windowWidth);
    const float sy = Ratio(size.drawableHeight, size.windowHeight);
    // Scale first, then flip: in a 540x960 window with a 1080x1920 drawable, (100, 50) becomes
    // (200, 1820).
    return {x * sx, static_cast<float>(size.drawableHeight) - y * sy};
}

glm::vec2 SdlInputTranslator::ScreenToWindow(glm::vec2 screen, const SdlWindowSize& size) {
    const float sx = Ratio(size.drawableWidth, size.windowWidth);
    const float sy = Ratio(size.drawableHeight, size.windowHeight);
    // Undoes the steps in reverse order, flip and then scale, so (200, 1820) gives (100, 50)
    // again.
    return {screen.x / sx, (static_cast<float>(size.drawableHeight) - screen.y) / sy};
}

glm::vec2 SdlInputTranslator::TouchToScreen(float x, float y, const SdlWindowSize& size) {
    return {x * static_cast<float>(size.drawableWidth), (1.0f - y) * static_cast<float>(size.drawableHeight)};
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& event, const SdlWindowSize& size) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return std::nullopt;
            const glm::vec2 p = WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y), size);
            return event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(kMousePointerId, p)
                                                     : InputEvent::PointerUp(kMousePointerId, p);
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            // No button is checked here, so moves arrive while hovering too, under the same
            // pointer id as the presses.
            if (m.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::PointerMove(
                kMousePointerId, WindowToScreen(static_cast<float>(m.x), static_cast<float>(m.y), size));
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const glm::vec2 p = TouchToScreen(f.x, f.y, size);
            // The finger's own id becomes the pointer id, which keeps simultaneous touches apart
            // from down to up.
            const auto id = static_cast<std::int64_t>(f.fingerId);
            if (event.type == SDL_FINGERDOWN) return InputEvent::PointerDown(id, p);
            if (event.type == SDL_FINGERUP) return InputEvent::PointerUp(id, p);
            return InputEvent::PointerMove(id, p);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key yields a single KeyDown.
            if (event.key.repeat) return std::nullopt;
            const Key key = TranslateKey(event.key.keysym.sym);
            if (key == Key::Unknown) return std::nullopt;
            return event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
        }
        default:
            return std::nullopt;
    }
}

Key SdlInputTranslator::TranslateKey(SDL_Keycode key) {
    // The offset arithmetic needs Key's letters, digits and function keys each to be consecutive
    // and in SDL's order: SDLK_c is 2 past SDLK_a, so it gives Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            return Key::Unknown;
    }
}

}  // namespace Engine
