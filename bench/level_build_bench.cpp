// Cost of building a level: instancing its template (every piece, part, bubble and zone cell,
// with their creation steps), as the level manager does at each level start. Measured for the
// biggest shipped level and for a level of about 300 bubbles. Goal: under 2 ms. The shared meshes
// are made by the first build and reused after that, as in the game.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/PopItItem.h"

namespace {

const BenchLevel::Content& SharedContent() {
    static const BenchLevel::Content content(BenchLevel::RealContentRoot());
    return content;
}

std::size_t BubbleCount(Engine::GameObject& root) {
    return root.GetComponentsInChildren<PopItItem>(true).size();
}

// Instances the template once per iteration; the instances are removed in batches, untimed.
void BuildRepeatedly(benchmark::State& state, Engine::Runtime& rt, const Engine::Template& level) {
    constexpr int kBatch = 32;
    std::vector<Engine::GameObject*> built;
    const long before = BenchAllocations::Count();
    std::size_t bubbles = 0;
    for (auto _ : state) {
        Engine::GameObject& root = rt.Instantiate(level);
        built.push_back(&root);
        if (built.size() == kBatch) {
            state.PauseTiming();
            bubbles = BubbleCount(root);
            for (Engine::GameObject* object : built) rt.Destroy(*object);
            built.clear();
            rt.Step(BenchLevel::kFrame);
            state.ResumeTiming();
        }
    }
    BenchAllocations::Report(state, before);
    if (!built.empty()) bubbles = BubbleCount(*built.back());
    state.counters["bubbles"] = static_cast<double>(bubbles);
    state.SetLabel(level.Path());
}

void BM_BuildBiggestShippedLevel(benchmark::State& state) {
    BenchLevel::Session session(SharedContent());
    Engine::Runtime& rt = session.rt;
    // The shipped level with the most bubbles.
    std::shared_ptr<const Engine::Template> biggest;
    std::size_t most = 0;
    for (const std::string& path : Engine::Assets::Store().ListPaths("levels")) {
        if (path == BenchLevel::kBigLevel || !LevelTemplates::IsDescription(path)) continue;
        if (!LevelTemplates::EnsureRegistered(path)) continue;
        auto level = Engine::Assets::LoadTemplate(path);
        if (!level) continue;
        Engine::GameObject& root = rt.Instantiate(*level);
        const std::size_t bubbles = BubbleCount(root);
        rt.Destroy(root);
        rt.Step(BenchLevel::kFrame);
        if (bubbles > most) {
            most = bubbles;
            biggest = level;
        }
    }
    if (!biggest) {
        state.SkipWithError("no shipped level could be built");
        return;
    }
    BuildRepeatedly(state, rt, *biggest);
}
BENCHMARK(BM_BuildBiggestShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_Build300BubbleLevel(benchmark::State& state) {
    BenchLevel::Session session(SharedContent());
    if (!LevelTemplates::EnsureRegistered(BenchLevel::kBigLevel)) {
        state.SkipWithError("the 300-bubble level cannot be built");
        return;
    }
    auto level = Engine::Assets::LoadTemplate(BenchLevel::kBigLevel);
    session.rt.Destroy(session.rt.Instantiate(*level));  // the shared meshes
    session.rt.Step(BenchLevel::kFrame);
    BuildRepeatedly(state, session.rt, *level);
}
BENCHMARK(BM_Build300BubbleLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
