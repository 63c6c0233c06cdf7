/*
 * Opens an SDL window with an OpenGL ES 3 context, passes SDL's queued events to the runtime's
 * modules and a listener, and swaps buffers. A failed construction does not throw: it stores a
 * message and leaves the context null, so check Ok() before using the window.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace Engine {

SdlWindow::SdlWindow(Options options) {
    // The video driver is chosen when the subsystem starts, so this hint has to come before
    // SDL_InitSubSystem.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // With both hints off, SDL makes no mouse events from touches or touches from the mouse, so
    // one press does not reach the listener twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_error = std::string("SDL video could not start: ") + SDL_GetError();
        return;
    }
    // GL attributes affect only windows and contexts created after they are set.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    // Smooth edges where the platform offers them; fall back to none.
    for (int samples : {4, 0}) {
        // The sample count is fixed with the window's pixel format, so each attempt needs a new
        // window: first with 4 samples, then with 0. A window that gets no context is destroyed
        // before the next try.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (!m_window) continue;
        m_context = SDL_GL_CreateContext(m_window);
        if (m_context) break;
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (!m_context) {
        m_error = std::string("No OpenGL ES 3 context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was created for.
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}
void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

bool SdlWindow::PumpEvents(Runtime& runtime) {
    Application& app = runtime.Module<Application>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // The loop keeps draining the queue after this; the request shows in the return
                // value.
                app.Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                app.NotifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app.NotifyPause(false);
                break;
            case SDL_APP_LOWMEMORY:
                app.NotifyLowMemory();
                break;
            default:
                break;
        }
        if (m_listener) m_listener(e);
    }
    // Read on each pump, not just on resize events. The size is in pixels: a 540x960 window at a
    // display scale of 2 gives 1080x1920.
    int w = 0, h = 0;
    DrawableSize(w, h);
    runtime.Module<Screen>().SetSize(w, h);
    return !app.QuitRequested();
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(m_window);
}

std::string SdlWindow::PreferencePath() {
    // SDL allocates this string, so it is copied and then released with SDL_free; failure gives an
    // empty string.
    char* path = SDL_GetPrefPath("Popfold", "Popfold");
    if (!path) return {};
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace Engine
