// Heap allocations per frame of the real game beyond the pop phase (level_play_bench has that):
// shipped content, headless, simulated 60 fps, the finger up.
//  - the first level on the table under the in-level panel's start screen: the baseline;
//  - each screen open over it once its show has played (customize, mini shop, single reward,
//    rate us, settle): goal 0 a frame;
//  - crystals in flight to the counter, batches of 15 as the settle screen flies them: the first
//    batch (its pools filling) and the third, whose goal is 0 a frame.
// Prints allocations and bytes a frame, the most in one frame and how many frames allocated.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <unistd.h>
#include <filesystem>
#include <string>

#include "BenchLevel.h"
#include "boot/BootScenes.h"
#include "effects/CoinManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "ui/UiManager.h"

namespace {

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/popfold-screen-bench-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
}

// The game booted from its start-up hook onto level 1 with the shipped content, on simulated time.
struct Game : BenchLevel::Session {
    Game() : Session(Content(), DataFolder()) { Boot(); }
    static const std::filesystem::path& Content() {
        static const std::filesystem::path content = BenchLevel::RealContentRoot();
        return content;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Level 1 on the table, the loading screen gone and the pieces grown in; false if it never came.
    bool ReachTable() {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Step();
            const LevelManager* manager = rt.FindObjectOfType<LevelManager>();
            if (manager && manager->CurrentLevel() &&
                !rt.Scenes().GetSceneByName(::Game::BootScenes::kLoading)) {
                Steps(180);
                return true;
            }
        }
        return false;
    }
    LevelController* Level() const {
        const LevelManager* manager = rt.FindObjectOfType<LevelManager>();
        return manager ? manager->CurrentLevel() : nullptr;
    }
    template <class T>
    T* Service() {
        return rt.Module<Engine::ServiceContainer>().TryResolve<T>();
    }
};

constexpr int kMeasuredFrames = 240;

void BM_LevelOnTableFrame(benchmark::State& state) {
    BenchAllocations::PerFrame frames;
    for (auto _ : state) {
        Game game;
        if (!game.ReachTable()) {
            state.SkipWithError("level 1 never came to the table");
            return;
        }
        for (int i = 0; i < kMeasuredFrames; ++i) frames.Frame([&] { game.Step(); });
    }
    frames.Report(state, "table");
}
BENCHMARK(BM_LevelOnTableFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

const char* const kPanels[] = {"CustomizePanel", "ShopPanel", "SingleRewardPanel", "RateUsPanel",
                               "SettlePanel"};

// One screen (by its index in kPanels) shown over level 1; frames counted once its show has played.
void BM_ScreenOpenFrame(benchmark::State& state) {
    const std::string panel = kPanels[state.range(0)];
    state.SetLabel(panel);
    BenchAllocations::PerFrame frames;
    for (auto _ : state) {
        Game game;
        auto* ui = game.ReachTable() ? game.Service<Quillmont::Core::Ui::UiManager>() : nullptr;
        if (!ui) {
            state.SkipWithError("no level on the table or no panel manager");
            return;
        }
        ui->ShowUiPanel(panel, false);
        game.Steps(180);
        if (!ui->IsShowed(panel) || !game.rt.Scenes().GetSceneByName(panel)) {
            state.SkipWithError(("the screen " + panel + " did not come up").c_str());
            return;
        }
        for (int i = 0; i < kMeasuredFrames; ++i) frames.Frame([&] { game.Step(); });
    }
    frames.Report(state, "open");
}
BENCHMARK(BM_ScreenOpenFrame)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// Batches of 15 crystals flying from the level to the counter, 50 ms apart, one after another.
void BM_CrystalFlightFrame(benchmark::State& state) {
    BenchAllocations::PerFrame first, third;
    long flightFrames = 0;
    for (auto _ : state) {
        Game game;
        CoinManager* coins = game.ReachTable() ? game.Service<CoinManager>() : nullptr;
        LevelController* level = game.Level();
        if (!coins || !level) {
            state.SkipWithError("no level on the table or no crystal flights");
            return;
        }
        for (int batch = 0; batch < 3; ++batch) {
            coins->SpawnCrystal2(level->GetGameObject(), 15, 15, 50);
            BenchAllocations::PerFrame& frames = batch == 0 ? first : third;
            long frame = 0;
            for (; frame < 60 * 10 && coins->IsFlight(); ++frame) {
                if (batch == 1) {
                    game.Step();
                } else {
                    frames.Frame([&] { game.Step(); });
                }
            }
            if (coins->IsFlight()) {
                state.SkipWithError("a batch of crystals was still in the air after 10 s");
                return;
            }
            flightFrames = frame;
            game.Steps(30);
        }
    }
    first.Report(state, "first_batch");
    third.Report(state, "third_batch");
    state.counters["frames_in_flight"] = static_cast<double>(flightFrames);
}
BENCHMARK(BM_CrystalFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
