#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Engine {

class Runtime;

// The desktop window with its OpenGL ES 3 context. Off-screen mode uses SDL's offscreen video
// driver, so screenshots need no display. Pumping events forwards the window's size to Screen and
// the app's pause, resume, low-memory and quit events to Application.
class SdlWindow {
public:
    struct Options {
        std::string title = "Popfold";
        int width = 540;
        int height = 960;
        bool offscreen = false;
        bool vsync = true;
    };

    explicit SdlWindow(Options options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return m_context != nullptr; }
    const std::string& Error() const { return m_error; }

    // Handles every pending event; returns false once the app was asked to quit.
    bool PumpEvents(Runtime& runtime);
    void Present();
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;

    // Called for every event after the window's own handling (input goes this way).
    void SetEventListener(std::function<void(const SDL_Event&)> listener) {
        m_listener = std::move(listener);
    }

    // The per-user folder SDL suggests for saved data.
    static std::string PreferencePath();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_error;
    std::function<void(const SDL_Event&)> m_listener;
};

}  // namespace Engine
