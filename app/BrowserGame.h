#pragma once

#include <memory>
#include <string>

#include "AppOptions.h"
#include "WindowRuntime.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/web/emscripten/BrowserMainLoop.h"
#include "engine/backends/web/emscripten/BrowserPage.h"
#include "engine/backends/web/emscripten/BrowserStore.h"
#include "engine/backends/web/emscripten/BrowserTouchRelay.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "gameplay/AutoPlayer.h"

class LevelManager;

// The game in a browser page. The window is the page's canvas, sized by the page and scaled for
// the device pixel ratio; frames come from the browser (BrowserMainLoop); the store lives on the
// page's storage, copied out after each frame that wrote it (BrowserStore); a hidden page pauses
// the game (BrowserPage). Sound starts with the first touch, as browsers allow it only then.
//
// For the browser test, --autoplay with the page's relay switched on plays the scripted finger as
// real touches (BrowserTouchRelay) on simulated 60 fps time, so a run is the same on any machine;
// the page's status (Module.popfold.status) reports the level, the wins and the frame times.
class BrowserGame {
public:
    // Builds the game and hands it to the browser's frames; never returns.
    [[noreturn]] static void Run(const AppOptions& options);

private:
    explicit BrowserGame(const AppOptions& options);
    void Frame(double now);
    void Publish(double workMs, double intervalMs);
    bool LevelOnTable();

    AppOptions m_options;
    bool m_relay;
    std::shared_ptr<Engine::ManualClock> m_clock;
    Engine::SdlWindow m_window;
    Engine::Runtime m_runtime;
    Engine::BrowserPage m_page;
    Engine::BrowserStore m_store;
    WindowRuntime m_windowRuntime;
    Engine::BrowserTouchRelay m_touches;
    std::unique_ptr<AutoPlayer> m_player;
    Engine::Handle<LevelManager> m_levelManager;
    Engine::BrowserMainLoop::Frame m_frame;

    bool m_running = false;  // started, and no error since
    double m_last = 0;
    long m_frames = 0;
    bool m_finished = false;
    double m_firstTableMs = -1;
    // While the autoplayer slides over the bubbles: the work per frame (step and GL calls) and the
    // time from one frame to the next (meaningful without the relay, whose driver holds frames).
    long m_slideFrames = 0;
    double m_slideWorkMs = 0;
    double m_slideWorkMaxMs = 0;
    double m_slideIntervalMs = 0;
    double m_slideIntervalMaxMs = 0;
};
