// Start-up: from the start-up hook until the first frame with level 1 on the table, on simulated
// 60 fps time, with the shipped content. Prints the wall time and the frames it takes.
//  - headless (no rendering at all): goal at most half as late as before start-up built only the
//    level it shows (about 60 ms then, 15 to 19 ms after: release build on the development
//    machine);
//  - off-screen, drawn through OpenGL ES as the screenshot loop draws (SDL's off-screen driver at
//    1080x1920, software GL on a machine without a GPU), until that frame has been drawn: every
//    frame is waited for before the next one is stepped. Making the window and its context comes
//    first and is shown apart, as is the time to the first frame drawn at all (the loading
//    screen).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/assets/Assets.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/popfold-boot-bench-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
}

void StoreLevelOne() {
    Engine::Store::Get().SetFolder(DataFolder());
    Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 1);
}

// From the start-up hook until the first frame with level 1 on the table; `afterStep(frame)` runs
// after each frame's step. Returns the frames it took.
template <class AfterStep>
int BootToFirstLevel(Engine::Runtime& rt, Engine::ManualClock& clock, AfterStep&& afterStep) {
    ::Game::BootScenes::Register();
    Quillmont::Core::InitHelper::Init();
    rt.Scenes().LoadSceneAsync(::Game::BootScenes::kLoading);
    int frame = 0;
    for (; frame < 60 * 60; ++frame) {
        rt.Step(kFrame);
        clock.Advance(kFrame);
        afterStep(frame);
        LevelManager* manager = rt.FindObjectOfType<LevelManager>();
        if (manager && manager->CurrentLevel()) break;
    }
    return frame + 1;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BootToFirstLevelOnTable(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
        StoreLevelOne();
        const auto start = std::chrono::steady_clock::now();
        frames = BootToFirstLevel(rt, *clock, [](int) {});
        state.SetIterationTime(MillisecondsSince(start) / 1000.0);
    }
    state.counters["frames_to_level"] = frames;
}
BENCHMARK(BM_BootToFirstLevelOnTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BootToFirstLevelFrameOffscreen(benchmark::State& state) {
    constexpr int kWidth = 1080, kHeight = 1920;
    double frames = 0, windowMs = 0, firstFrameMs = 0;
    for (auto _ : state) {
        const auto windowStart = std::chrono::steady_clock::now();
        Engine::SdlWindow window({.width = kWidth, .height = kHeight, .offscreen = true});
        if (!window.Ok()) {
            state.SkipWithError(("no off-screen window: " + window.Error()).c_str());
            return;
        }
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
        rt.Module<Engine::Screen>().SetSize(kWidth, kHeight);
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        Engine::GlRenderBackend& gl = *backend;
        rt.Module<Engine::RenderSystem>().SetBackend(std::move(backend));
        StoreLevelOne();
        windowMs += MillisecondsSince(windowStart);
        const auto start = std::chrono::steady_clock::now();
        frames = BootToFirstLevel(rt, *clock, [&](int frame) {
            gl.WaitForFrame();
            if (frame == 0) firstFrameMs += MillisecondsSince(start);
        });
        state.SetIterationTime(MillisecondsSince(start) / 1000.0);
        rt.Module<Engine::RenderSystem>().SetBackend(nullptr);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames_to_level"] = frames;
    state.counters["window_ms"] = windowMs / iterations;
    state.counters["first_frame_ms"] = firstFrameMs / iterations;
}
BENCHMARK(BM_BootToFirstLevelFrameOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
