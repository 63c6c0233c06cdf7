// Start-up: from the start-up hook until the first frame with level 1 on the table, headless on
// simulated 60 fps time, with the shipped content. Goal: at most half as late as before start-up
// built only the level it shows (about 60 ms then, 15 to 19 ms after: release build on the
// development machine). Prints the wall time and the frames it takes.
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
#include "engine/core/Runtime.h"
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

void BM_BootToFirstLevelOnTable(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
        Engine::Store::Get().SetFolder(DataFolder());
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 1);
        const auto start = std::chrono::steady_clock::now();
        ::Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(::Game::BootScenes::kLoading);
        int frame = 0;
        for (; frame < 60 * 60; ++frame) {
            rt.Step(kFrame);
            clock->Advance(kFrame);
            LevelManager* manager = rt.FindObjectOfType<LevelManager>();
            if (manager && manager->CurrentLevel()) break;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        frames = frame + 1;
    }
    state.counters["frames_to_level"] = frames;
}
BENCHMARK(BM_BootToFirstLevelOnTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
