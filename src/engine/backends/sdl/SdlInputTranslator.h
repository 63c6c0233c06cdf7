#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

#include "engine/input/InputEvent.h"

namespace Engine {

// Sizes needed to map window coordinates to engine pixels: SDL reports the mouse in window
// units, which are smaller than drawable pixels on high-DPI screens, and touches as 0..1.
struct SdlWindowSize {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

// Turns SDL's mouse, touch and key events into engine input events. Pure: no window or SDL
// initialisation is needed, so it is tested with hand-made SDL_Event values.
class SdlInputTranslator {
public:
    // Nothing for events the engine ignores: other buttons, key repeats, unknown keys, and the
    // mouse events SDL synthesises from touches (and touches from the mouse), which would double.
    static std::optional<InputEvent> Translate(const SDL_Event& event, const SdlWindowSize& size);

    // Window coordinates (top-left origin, y down) to engine pixels (bottom-left origin, y up).
    static glm::vec2 WindowToScreen(float x, float y, const SdlWindowSize& size);
    // The way back: engine pixels to window coordinates (a page's CSS pixels), where a touch
    // would have to be for SDL to report that point.
    static glm::vec2 ScreenToWindow(glm::vec2 screen, const SdlWindowSize& size);
    // SDL's normalised touch coordinates (0..1, top-left origin) to engine pixels.
    static glm::vec2 TouchToScreen(float x, float y, const SdlWindowSize& size);

    static Key TranslateKey(SDL_Keycode key);
};

}  // namespace Engine
