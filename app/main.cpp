#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include "AppOptions.h"
#include "DemoEffectsScene.h"
#include "DemoScene.h"
#include "DemoUiScene.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentLocator.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/PngWriter.h"
#include "engine/backends/sdl/SdlInputTranslator.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Supersample.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "engine/ui/SafeAreaSimulator.h"
#include "gameplay/AutoPlayer.h"
#include "progression/PopItSkinData.h"
#include "progression/StartSkins.h"
#include "progression/TableSkinData.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The skins --skin and --table name, checked against the catalogues and handed to the game root
// through the service container; false (with a message naming the flag) for a name no catalogue has.
bool BindStartSkins(Engine::Runtime& runtime, const AppOptions& options) {
    if (options.skin.empty() && options.table.empty()) return true;
    const auto* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
    auto known = [](const auto* catalogue, const std::string& name, const char* flag) {
        if (name.empty()) return true;
        if (catalogue && catalogue->Find(name)) return true;
        std::string names;
        if (catalogue) {
            names = catalogue->StartItem()->Name();
            for (const auto* item : catalogue->Items()) names += ", " + item->Name();
        }
        std::fprintf(stderr, "popfold: %s: no skin named '%s'%s%s\n", flag, name.c_str(),
                     names.empty() ? "" : "; there are ", names.c_str());
        return false;
    };
    if (!known(hub ? hub->PopItSkinData() : nullptr, options.skin, "--skin") ||
        !known(hub ? hub->TableSkinData() : nullptr, options.table, "--table"))
        return false;
    runtime.Module<Engine::ServiceContainer>().BindInstance(
        std::make_shared<StartSkins>(StartSkins{options.skin, options.table}));
    return true;
}

// False (with a message naming the flag) when the first scene cannot be what was asked for.
bool LoadFirstScene(Engine::Runtime& runtime, const AppOptions& options) {
    if (!BindStartSkins(runtime, options)) return false;
    if (!options.demoLevel.empty() && !DemoScene::CanBuildLevel(options.demoLevel)) {
        std::fprintf(stderr, "popfold: --demo-level: no level can be built from '%s' (see the error above)\n",
                     options.demoLevel.c_str());
        return false;
    }
    if (options.level) {
        // Where the player data reads the level counter when the game scene starts.
        runtime.Module<Engine::Store>().SetInt(StoredKeys::kPlayerLevel, *options.level);
        runtime.Module<Engine::Store>().Save();
    }
    Game::BootScenes::Register();
    DemoScene::Register(options.demoLevel, options.demoSolved);
    if (options.demoEffects) {
        DemoEffectsScene::Register();
        runtime.Scenes().LoadSceneAsync(DemoEffectsScene::kName);
        return true;
    }
    if (options.demoUi) {
        DemoUiScene::Register();
        runtime.Scenes().LoadSceneAsync(DemoUiScene::kName);
        return true;
    }
    if (!options.demo) Quillmont::Core::InitHelper::Init();
    runtime.Scenes().LoadSceneAsync(options.demo ? DemoScene::kName : Game::BootScenes::kLoading);
    return true;
}

void PrintSummary(Engine::Runtime& runtime, long frames) {
    const auto& stats = runtime.Module<Engine::RenderSystem>().LastStats();
    std::printf("frames=%ld time=%.2fs objects=%zu scene=%s draws=%d triangles=%d\n", frames,
                runtime.GetTime().time, runtime.ObjectCount(), runtime.Scenes().ActiveScene().Name().c_str(),
                stats.drawCalls, stats.triangles);
}

// The scripted player of --autoplay, or none.
std::unique_ptr<AutoPlayer> StartAutoPlayer(Engine::Runtime& runtime, const AppOptions& options) {
    if (!options.autoplay) return nullptr;
    return std::make_unique<AutoPlayer>(runtime, AutoPlayer::Options{.levels = options.levels.value_or(0)});
}

bool AutoPlayerDone(const std::unique_ptr<AutoPlayer>& player) {
    return player && player->Done();
}

// What the autoplayer did, and the exit code: non-zero when a level was not won, or fewer levels
// than asked for were won before the run stopped.
int FinishAutoPlayer(const std::unique_ptr<AutoPlayer>& player, const AppOptions& options) {
    if (!player) return 0;
    for (const AutoPlayer::LevelResult& r : player->Results()) {
        std::printf("autoplay: level %d won in %ld frames (%d pieces, %d bubbles)\n", r.level, r.frames,
                    r.pieces, r.bubbles);
    }
    if (player->Failed()) {
        std::fprintf(stderr, "popfold: autoplay: %s\n", player->Failure().c_str());
        return 1;
    }
    if (options.levels && !player->Finished()) {
        std::fprintf(stderr, "popfold: autoplay: won %d of %d levels before the run stopped\n",
                     player->WonLevels(), *options.levels);
        return 1;
    }
    return 0;
}

// Simulated time: the wall clock advances one frame per step, so timed waits behave as at 60 fps
// while the loop runs as fast as it can. Used headless and for screenshots.
struct SimulatedClock {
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
    if (!LoadFirstScene(runtime, options)) return 2;
    auto player = StartAutoPlayer(runtime, options);
    // An autoplayer with a level count stops by itself (each level has a frame budget).
    const long frames =
        options.frames.value_or(player && options.levels ? std::numeric_limits<long>::max() : 600);
    long frame = 0;
    for (; frame < frames && !app.QuitRequested() && !AutoPlayerDone(player); ++frame) sim.Step(runtime);
    app.NotifyQuitting();
    PrintSummary(runtime, frame);
    return FinishAutoPlayer(player, options);
}

// A screenshot is drawn at twice its size and reduced: off-screen frames get no multisampling
// from software GL, and the edges of the toy would show their steps.
constexpr int kShotWidth = 540;
constexpr int kShotHeight = 960;
constexpr int kShotSupersample = 2;

int RunScreenshot(const AppOptions& options) {
    constexpr int kDrawWidth = kShotWidth * kShotSupersample;
    constexpr int kDrawHeight = kShotHeight * kShotSupersample;
    Engine::SdlWindow window({.width = kDrawWidth, .height = kDrawHeight, .offscreen = true});
    if (!window.Ok()) {
        std::fprintf(stderr, "popfold: %s\n", window.Error().c_str());
        return 1;
    }
    SimulatedClock sim;
    Engine::Runtime runtime(Engine::RuntimeOptions{.wallClock = sim.clock});
    auto& app = runtime.Module<Engine::Application>();
    runtime.Module<Engine::Screen>().SetSize(kDrawWidth, kDrawHeight);
    Engine::SafeAreaSimulator::ApplyFromEnvironment(runtime.Module<Engine::Screen>(), kShotSupersample);
    auto backend = std::make_unique<Engine::GlRenderBackend>();
    Engine::GlRenderBackend& gl = *backend;
    runtime.Module<Engine::RenderSystem>().SetBackend(std::move(backend));
    if (!LoadFirstScene(runtime, options)) return 2;
    auto player = StartAutoPlayer(runtime, options);
    const long frames = std::max(1L, options.frames.value_or(30));
    for (long i = 0; i < frames && !AutoPlayerDone(player); ++i) sim.Step(runtime);
    const std::vector<std::uint8_t> shot = Engine::Supersample::Reduce(
        gl.ReadPixels(kDrawWidth, kDrawHeight), kDrawWidth, kDrawHeight, kShotSupersample);
    bool ok = !shot.empty() && Engine::WritePng(options.screenshot, kShotWidth, kShotHeight, shot);
    runtime.Module<Engine::RenderSystem>().SetBackend(nullptr);
    app.NotifyQuitting();
    PrintSummary(runtime, frames);
    const int played = FinishAutoPlayer(player, options);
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
    runtime.Module<Engine::RenderSystem>().SetBackend(std::make_unique<Engine::GlRenderBackend>());
    if (auto mixer = Engine::SdlMixerAudioBackend::Create()) {
        runtime.Module<Engine::AudioSystem>().SetBackend(std::move(mixer));
    }
    auto& input = runtime.Module<Engine::Input>();
    window.SetEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
        Engine::SdlWindowSize size{};
        window.WindowSize(size.windowWidth, size.windowHeight);
        window.DrawableSize(size.drawableWidth, size.drawableHeight);
        if (auto event = Engine::SdlInputTranslator::Translate(e, size)) input.Feed(*event);
    });
    auto pauseAudio =
        app.OnPause.Subscribe([&](bool paused) { runtime.Module<Engine::AudioSystem>().SetPaused(paused); });
    if (!LoadFirstScene(runtime, options)) return 2;
    window.PumpEvents(runtime);  // learns the drawable size before the safe area is laid over it
    Engine::SafeAreaSimulator::ApplyFromEnvironment(runtime.Module<Engine::Screen>());

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    auto player = StartAutoPlayer(runtime, options);
    while (window.PumpEvents(runtime) && (!options.frames || frame < *options.frames) &&
           !AutoPlayerDone(player)) {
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
    runtime.Module<Engine::RenderSystem>().SetBackend(nullptr);
    runtime.Module<Engine::AudioSystem>().SetBackend(nullptr);
    app.NotifyQuitting();
    PrintSummary(runtime, frame);
    return FinishAutoPlayer(player, options);
}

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
        if (options->headless) return RunHeadless(*options);
        if (!options->screenshot.empty()) return RunScreenshot(*options);
        return RunWindow(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popfold: %s\n", e.what());
        return 1;
    }
}
