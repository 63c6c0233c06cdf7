// Cost of one TweenManager step with many live tweens. Every benchmark also reports allocs_per_iter,
// counted by AllocationCounter.h: stepping must stay at zero once the tweens are running.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

namespace {

long Allocations() {
    return BenchAllocations::Count();
}

void ReportAllocations(benchmark::State& state, long before) {
    BenchAllocations::Report(state, before);
}

constexpr float kFrame = 1.0f / 60.0f;

// Steps the manager alone, after one step that takes the new tweens in.
void StepAll(benchmark::State& state, Engine::Runtime& rt) {
    auto& manager = rt.Module<Engine::TweenManager>();
    manager.Step(kFrame, kFrame);
    const long before = Allocations();
    for (auto _ : state) manager.Step(kFrame, kFrame);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Pieces bobbing up and down forever, as on a busy board.
void BM_StepLocalPositionTweens(benchmark::State& state) {
    Engine::Runtime rt;
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = rt.CreateGameObject("piece").GetTransform();
        t.SetLocalPosition({static_cast<float>(i), 0, 0});
        Engine::Tweens::LocalPosition(t, {static_cast<float>(i), 1, 0},
                                      0.5f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::InOutSine);
    }
    StepAll(state, rt);
}
BENCHMARK(BM_StepLocalPositionTweens)->Arg(1000);

// World-space moves under a parent: each step also converts through the parent's matrix.
void BM_StepWorldPositionTweens(benchmark::State& state) {
    Engine::Runtime rt;
    auto& board = rt.CreateGameObject("board").GetTransform();
    board.SetLocalEulerAngles({0, 30, 0});
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = rt.CreateGameObject("piece", &board).GetTransform();
        Engine::Tweens::Position(t, {static_cast<float>(i), 1, 2}, 0.75f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    StepAll(state, rt);
}
BENCHMARK(BM_StepWorldPositionTweens)->Arg(1000);

void BM_StepFloatTweens(benchmark::State& state) {
    Engine::Runtime rt;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    for (float& v : values) {
        Engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.6f)
            .SetLoops(-1, Engine::LoopType::Restart)
            .OnUpdate([] {});
    }
    StepAll(state, rt);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000);

// The same number of float tweens, ten to a looping sequence.
void BM_StepSequencedFloatTweens(benchmark::State& state) {
    Engine::Runtime rt;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    for (std::size_t first = 0; first < values.size(); first += 10) {
        auto seq = Engine::Tweens::CreateSequence();
        for (std::size_t i = first; i < first + 10 && i < values.size(); ++i) {
            float& v = values[i];
            auto t = Engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.2f);
            if (i % 2 == 0) {
                seq.Append(t);
            } else {
                seq.Join(t);
            }
        }
        seq.AppendCallback([] {}).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    StepAll(state, rt);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_StepSequencedFloatTweens)->Arg(1000);

// Bubbles popping: each iteration replaces one bubble's tween with a new scale tween, as a pop or
// a settle does, and every bubble count of them a frame is stepped. Once the pool holds a block per
// live tween, starting one allocates nothing.
void BM_StartBubbleTweens(benchmark::State& state) {
    Engine::Runtime rt;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Engine::Transform*> bubbles;
    std::vector<Engine::TweenRef> tweens(count);
    for (std::size_t i = 0; i < count; ++i) bubbles.push_back(&rt.CreateGameObject("bubble").GetTransform());
    auto start = [&](std::size_t i, float z) {
        tweens[i].Kill();
        tweens[i] = Engine::Tweens::LocalScale(*bubbles[i], {1.0f, 1.0f, z}, 0.1f);
    };
    for (int warm = 0; warm < 3; ++warm) {
        for (std::size_t i = 0; i < count; ++i) start(i, warm % 2 ? 1.0f : -1.0f);
        rt.Step(kFrame);
    }
    const long before = Allocations();
    std::size_t i = 0;
    for (auto _ : state) {
        start(i % count, (i / count) % 2 ? 1.0f : -1.0f);
        if (++i % count == 0) rt.Step(kFrame);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StartBubbleTweens)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
