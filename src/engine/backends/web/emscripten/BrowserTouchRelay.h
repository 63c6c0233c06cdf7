#pragma once

#include "engine/backends/sdl/SdlInputTranslator.h"
#include "engine/input/InputEvent.h"

namespace Engine {

// Plays pointer events as real touches on the canvas, for the browser test's scripted finger:
// each event, converted to the page's CSS pixels, goes to Module.popfold.relay.events, and the
// page's driver dispatches them as touches through the browser's own input, which brings them
// back through SDL and Input like a player's finger. Until the driver says they were played, the
// next frame waits (Waiting), so the script and the game stay in step however slow the browser.
class BrowserTouchRelay {
public:
    // Whether the page's driver switched the relay on (the browser test's "relay" page argument).
    static bool Requested();

    void Send(const InputEvent& event, const SdlWindowSize& size);
    bool Waiting() const;
};

}  // namespace Engine
