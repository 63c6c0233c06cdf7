#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include "AppOptions.h"
#include "AppStart.h"
#include "MemorySoak.h"
#include "MonkeyRun.h"
#include "WindowRuntime.h"
#ifdef __EMSCRIPTEN__
#include "BrowserGame.h"
#endif
#include "DemoScene.h"
#include "DemoUiScene.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/app/Application.h"
#include "engine/assets/ContentLocator.h"

#include "engine/assets/PngWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlInputTranslator.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Supersample.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/ui/SafeAreaSimulator.h"
#include "gameplay/AutoPlayer.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Simulated time: the wall clock advances one frame per step, so timed waits behave as at 60 fps
// while the loop runs as fast as it can. Used headless and for screenshots.
struct SimulatedClock {
    // Shared with the runtime through its options, so advancing it here moves the time the runtime
    // reads.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    void Step(Engine::Runtime& runtime) {
        runtime.Step(kFrameSeconds);
        clock->Advance(kFrameSeconds);
    }
};

int RunHeadless(const AppOptions& options) {
    SimulatedClock sim;
    Engine::Runtime runtime(Engine::RuntimeOptions{.wallClock = sim.clock});
    auto& app = runtime.Module<Engine::Application>();
    // Nothing draws: no rendering work at all.
    runtime.Module<Engine::RenderSystem>().DetachRenderer();
    if (!AppStart::LoadFirstScene(runtime, options)) return 2;
    auto player = AppStart::StartAutoPlayer(runtime, options);
    // An autoplayer with a level count or a moment to stop at stops by itself (each level has a
    // frame budget).
    const bool stopsItself = player && (options.levels || options.stopAt != AutoPlayer::Moment::None);
    const long frames = options.frames.value_or(stopsItself ? std::numeric_limits<long>::max() : 600);
    std::optional<MemorySoak> soak;
    if (player && options.memoryEvery) soak.emplace(*options.memoryEvery, options.levels.value_or(0));
    long frame = 0;
    for (; frame < frames && !app.QuitRequested() && !AppStart::AutoPlayerDone(player); ++frame) {
        sim.Step(runtime);
        if (soak) soak->AfterFrame(player->WonLevels());
    }
    app.NotifyQuitting();
    AppStart::PrintSummary(runtime, frame);
    const int played = AppStart::FinishAutoPlayer(player, options);
    return soak && !soak->Finish() ? (played ? played : 1) : played;
}

#ifndef __EMSCRIPTEN__
// A screenshot is drawn at twice its size and reduced: off-screen frames get no multisampling
// from software GL, and the edges of the toy would show their steps.
constexpr int kShotSupersample = 2;

int RunScreenshot(const AppOptions& options) {
    const int shotWidth = options.shotWidth, shotHeight = options.shotHeight;
    const int drawWidth = shotWidth * kShotSupersample;
    const int drawHeight = shotHeight * kShotSupersample;
    Engine::SdlWindow window({.width = drawWidth, .height = drawHeight, .offscreen = true});
    if (!window.Ok()) {
        std::fprintf(stderr, "popfold: %s\n", window.Error().c_str());
        return 1;
    }
    SimulatedClock sim;
    Engine::Runtime runtime(Engine::RuntimeOptions{.wallClock = sim.clock});
    auto& app = runtime.Module<Engine::Application>();
    runtime.Module<Engine::Screen>().SetSize(drawWidth, drawHeight);
    Engine::SafeAreaSimulator::ApplyFromEnvironment(runtime.Module<Engine::Screen>(), kShotSupersample);
    auto backend = std::make_unique<Engine::GlRenderBackend>();
    Engine::GlRenderBackend& gl = *backend;
    runtime.Module<Engine::RenderSystem>().SetBackend(std::move(backend));
    if (!AppStart::LoadFirstScene(runtime, options)) return 2;
    auto player = AppStart::StartAutoPlayer(runtime, options);
    const bool stopsItself = player && options.stopAt != AutoPlayer::Moment::None;
    const long frames =
        std::max(1L, options.frames.value_or(stopsItself ? std::numeric_limits<long>::max() : 30));
    // With --draw-last the frames run undrawn, as headless, and only the last state is drawn:
    // drawing holds no state from frame to frame, so the picture is the same, many times sooner.
    auto& renderSystem = runtime.Module<Engine::RenderSystem>();
    if (options.drawLast) renderSystem.DetachRenderer();
    long frame = 0;
    for (; frame < frames && !AppStart::AutoPlayerDone(player); ++frame) {
        sim.Step(runtime);
        // Each frame is drawn before the next is asked for, so memory stays flat however many.
        if (!options.drawLast) gl.WaitForFrame();
    }
    if (options.drawLast) {
        renderSystem.AttachRenderer();
        renderSystem.RenderNow();
        gl.WaitForFrame();
    }
    const std::vector<std::uint8_t> shot = Engine::Supersample::Reduce(
        gl.ReadPixels(drawWidth, drawHeight), drawWidth, drawHeight, kShotSupersample);
    bool ok = !shot.empty() && Engine::WritePng(options.screenshot, shotWidth, shotHeight, shot);
    runtime.Module<Engine::RenderSystem>().SetBackend(nullptr);
    app.NotifyQuitting();
    AppStart::PrintSummary(runtime, frame);
    const int played = AppStart::FinishAutoPlayer(player, options);
    return ok ? played : 1;
}

int RunWindow(const AppOptions& options) {
    Engine::SdlWindow window({});
    if (!window.Ok()) {
        std::fprintf(stderr, "popfold: %s\n(no display? try --headless, or --screenshot FILE.png)\n",
                     window.Error().c_str());
        return 1;
    }
    Engine::Runtime runtime;
    auto& app = runtime.Module<Engine::Application>();
    runtime.Module<Engine::Store>().SetFolder(Engine::SdlWindow::PreferencePath());
    WindowRuntime windowRuntime(window, runtime);
    if (!AppStart::LoadFirstScene(runtime, options)) return 2;
    window.PumpEvents(runtime);  // learns the drawable size before the safe area is laid over it
    Engine::SafeAreaSimulator::ApplyFromEnvironment(runtime.Module<Engine::Screen>());

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    auto player = AppStart::StartAutoPlayer(runtime, options);
    while (window.PumpEvents(runtime) && (!options.frames || frame < *options.frames) &&
           !AppStart::AutoPlayerDone(player)) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime.Step(dt);
        window.Present();
        ++frame;
        // Vsync paces us where it works; otherwise sleep to the target frame rate.
        int fps = app.TargetFrameRate();
        if (fps > 0) {
            auto target =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < target) std::this_thread::sleep_until(target);
        }
    }
    app.NotifyQuitting();
    AppStart::PrintSummary(runtime, frame);
    return AppStart::FinishAutoPlayer(player, options);
}

#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "popfold: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    if (const Engine::ContentLocator::Result content = Engine::ContentLocator::Find(); !content.folder) {
        std::fprintf(stderr, "popfold: %s\n", content.error.c_str());
        return 1;
    }
    try {
        if (options->seed) Engine::Random::InitState(*options->seed);
        if (options->monkey) return MonkeyRun::Run(*options);
        if (options->headless) return RunHeadless(*options);
#ifdef __EMSCRIPTEN__
        if (!Engine::BrowserPage::InBrowser()) {
            std::fprintf(stderr, "popfold: outside a page (under node) only --headless runs\n");
            return 2;
        }
        // A page: the browser runs the frames (this does not return).
        BrowserGame::Run(*options);
#else
        if (!options->screenshot.empty()) return RunScreenshot(*options);
        return RunWindow(*options);
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popfold: %s\n", e.what());
        return 1;
    }
}
