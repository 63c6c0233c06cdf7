#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "core/GameScenes.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Without a window the loop runs as fast as it can on simulated time: the wall clock advances one
// frame per step, so timed waits behave as they would at 60 fps.
int RunHeadless(const AppOptions& options) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(Engine::RuntimeOptions{.wallClock = clock});
    auto& app = runtime.Module<Engine::Application>();
    Game::GameScenes::Register();
    runtime.Scenes().LoadSceneAsync(Game::GameScenes::kGame);

    const long frames = options.frames.value_or(600);
    long frame = 0;
    for (; frame < frames && !app.QuitRequested(); ++frame) {
        runtime.Step(kFrameSeconds);
        clock->Advance(kFrameSeconds);
    }
    app.NotifyQuitting();
    std::printf("frames=%ld time=%.2fs objects=%zu scene=%s\n", frame, runtime.GetTime().time,
                runtime.ObjectCount(), runtime.Scenes().ActiveScene().Name().c_str());
    return 0;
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
    if (!options->headless) {
        std::fprintf(stderr, "popfold: the window backend is not built yet; running headless\n");
    }
    return RunHeadless(*options);
}
