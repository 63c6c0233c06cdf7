// Draw calls and frame cost of a table with 12 pieces and 300 bubbles: gathering alone (headless)
// and gathering plus drawing on the CPU rasteriser (off-screen GL ES).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;

void BuildTable(Runtime& rt) {
    auto& cam = rt.CreateGameObject("Main Camera");
    cam.GetTransform().SetLocalPosition({0, 0, -11});
    cam.AddComponent<Camera>();
    rt.CreateGameObject("Light").AddComponent<Light>();
    auto popIt = std::make_shared<Material>("Lit");
    popIt->SetDoubleSided(true);
    auto table = std::make_shared<Material>("Lit");
    rt.CreateGameObject("Table").AddComponent<MeshRenderer>(MeshFactory::Plane({16, 24}), table);
    auto dome = MeshFactory::Dome(0.22f, 0.14f, 24, 5);
    int bubbles = 0;
    for (int p = 0; p < 12; ++p) {
        auto plate = MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({1.6f, 1.6f}, 0.3f, 6));
        auto& piece = rt.CreateGameObject("Piece");
        piece.GetTransform().SetLocalPosition({(p % 3 - 1) * 1.8f, (p / 3 - 1.5f) * 1.8f, 0});
        piece.AddComponent<MeshRenderer>(plate, popIt);
        for (int b = 0; b < 25 && bubbles < 300; ++b, ++bubbles) {
            auto& go = rt.CreateGameObject("Bubble", &piece.GetTransform());
            go.GetTransform().SetLocalPosition({(b % 5 - 2) * 0.3f, (b / 5 - 2) * 0.3f, -0.1f});
            if (b % 3 == 0) go.GetTransform().SetLocalScale({1, 1, -1});
            go.AddComponent<MeshRenderer>(dome, popIt);
        }
    }
}

void BM_GatherTable(benchmark::State& state) {
    Runtime rt;
    BuildTable(rt);
    rt.Step(0.016f);
    for (auto _ : state) RenderSystem::Get().RenderNow();
    const auto& stats = RenderSystem::Get().LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_GatherTable)->Unit(benchmark::kMicrosecond);

void BM_DrawTableOffscreen(benchmark::State& state) {
    SdlWindow window({.width = 540, .height = 960, .offscreen = true});
    if (!window.Ok()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    Runtime rt;
    Screen::Get().SetSize(540, 960);
    auto backend = std::make_unique<GlRenderBackend>();
    GlRenderBackend& gl = *backend;
    RenderSystem::Get().SetBackend(std::move(backend));
    BuildTable(rt);
    rt.Step(0.016f);
    for (auto _ : state) {
        RenderSystem::Get().RenderNow();
        // Reading one pixel waits for the CPU rasteriser to finish the frame.
        benchmark::DoNotOptimize(gl.ReadPixels(1, 1));
    }
    const auto& stats = RenderSystem::Get().LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    RenderSystem::Get().SetBackend(nullptr);
}
BENCHMARK(BM_DrawTableOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
