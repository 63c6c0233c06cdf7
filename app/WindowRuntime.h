#pragma once

#include "engine/backends/sdl/SdlInputTranslator.h"
#include "engine/events/Subscription.h"

namespace Engine {
class Runtime;
class SdlWindow;
}  // namespace Engine

// The runtime's window side, the same on the desktop and in the browser: drawing through GL ES 3
// (WebGL 2 in a page), sound through the mixer, paused with the app, and SDL's mouse, touch and
// keys into Input, all released when the window loses focus. Both must outlive it.
class WindowRuntime {
public:
    WindowRuntime(Engine::SdlWindow& window, Engine::Runtime& runtime);
    ~WindowRuntime();
    WindowRuntime(const WindowRuntime&) = delete;
    WindowRuntime& operator=(const WindowRuntime&) = delete;

    // The window's size in its own units and in drawable pixels, now.
    Engine::SdlWindowSize Size() const;

private:
    Engine::SdlWindow& m_window;
    Engine::Runtime& m_runtime;
    Engine::Subscription m_pauseAudio;
};
