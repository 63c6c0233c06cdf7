// The headless game does no rendering work: the same autoplayed level (about 300 bubbles, boot to
// win) with the counting renderer attached, as before, and detached, as `popfold --headless`
// runs. Prints the time per frame and the rendering work done per frame (mesh renderers gathered
// into batches, instances and milliseconds spent gathering); detached, all of it is 0.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"

#include <chrono>
#include <optional>

#include "engine/render/RenderSystem.h"
#include "gameplay/AutoPlayer.h"

namespace {

const BenchLevel::Content& SharedContent() {
    static const BenchLevel::Content content(BenchLevel::RealContentRoot());
    return content;
}

void PlayOneLevel(benchmark::State& state, bool renderer) {
    double frames = 0, seconds = 0, batches = 0, instances = 0, gatherMs = 0;
    for (auto _ : state) {
        BenchLevel::Session session(SharedContent());
        Engine::RenderSystem& render = session.rt.Module<Engine::RenderSystem>();
        if (!renderer) render.DetachRenderer();
        session.Boot();
        AutoPlayer player(session.rt, AutoPlayer::Options{.levels = 1});
        const auto start = std::chrono::steady_clock::now();
        long frame = 0;
        for (; frame < 60L * 600 && !player.Done(); ++frame) {
            session.Step();
            const Engine::RenderStats& stats = render.LastStats();
            batches += stats.drawCalls;
            instances += stats.instances;
            gatherMs += stats.cpuMilliseconds;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += static_cast<double>(frame);
        if (!player.Done() || player.Failed()) state.SkipWithError("the level was not won");
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
    state.counters["batches_per_frame"] = frames > 0 ? batches / frames : 0;
    state.counters["instances_per_frame"] = frames > 0 ? instances / frames : 0;
    state.counters["gather_ms_per_frame"] = frames > 0 ? gatherMs / frames : 0;
}

void BM_AutoplayedLevelWithCountingRenderer(benchmark::State& state) {
    PlayOneLevel(state, true);
}
BENCHMARK(BM_AutoplayedLevelWithCountingRenderer)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoplayedLevelHeadless(benchmark::State& state) {
    PlayOneLevel(state, false);
}
BENCHMARK(BM_AutoplayedLevelHeadless)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
