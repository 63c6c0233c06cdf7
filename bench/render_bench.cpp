// Draw calls and frame cost of a table with 12 pieces and 300 bubbles: gathering alone (headless)
// and gathering plus drawing on the CPU rasteriser (off-screen GL ES).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/ShadowMask.h"

namespace {

using namespace Engine;

// Shared scene for the two table benchmarks. The dome mesh and both materials are created once and
// shared, while each piece gets a plate mesh of its own, so the meshes in play are one table, one
// dome and 12 plates.
void BuildTable(Runtime& rt) {
    auto& cam = rt.CreateGameObject("Main Camera");
    cam.GetTransform().SetLocalPosition({0, 0, -11});
    cam.AddComponent<Camera>();
    rt.CreateGameObject("Light").AddComponent<Light>();
    auto popIt = std::make_shared<Material>("Lit");
    // The mirrored domes below use this material too, and a negative scale on one axis reverses
    // the winding of their triangles, so both sides have to be drawn.
    popIt->SetDoubleSided(true);
    auto table = std::make_shared<Material>("Lit");
    rt.CreateGameObject("Table").AddComponent<MeshRenderer>(MeshFactory::Plane({16, 24}), table);
    auto dome = MeshFactory::Dome(0.22f, 0.14f, 24, 5);
    int bubbles = 0;
    for (int p = 0; p < 12; ++p) {
        auto plate = MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({1.6f, 1.6f}, 0.3f, 6));
        auto& piece = rt.CreateGameObject("Piece");
        // Three columns by four rows around the origin. The row relies on integer division: piece
        // 5 gives column 2 and row 1, so x = 1.8 and y = -0.9.
        piece.GetTransform().SetLocalPosition({(p % 3 - 1) * 1.8f, (p / 3 - 1.5f) * 1.8f, 0});
        piece.AddComponent<MeshRenderer>(plate, popIt);
        // 12 pieces of 25 bubbles reach the cap of 300 exactly; with fewer pieces or a smaller
        // grid the total would fall short of it.
        for (int b = 0; b < 25 && bubbles < 300; ++b, ++bubbles) {
            auto& go = rt.CreateGameObject("Bubble", &piece.GetTransform());
            go.GetTransform().SetLocalPosition({(b % 5 - 2) * 0.3f, (b / 5 - 2) * 0.3f, -0.1f});
            // Every third bubble is mirrored in z, which makes 9 of each piece's 25 and 108 of the
            // 300.
            if (b % 3 == 0) go.GetTransform().SetLocalScale({1, 1, -1});
            go.AddComponent<MeshRenderer>(dome, popIt);
        }
    }
}

void BM_GatherTable(benchmark::State& state) {
    Runtime rt;
    BuildTable(rt);
    // One step outside the loop keeps the first frame's work out of the timing.
    rt.Step(0.016f);
    for (auto _ : state) RenderSystem::Get().RenderNow();
    const auto& stats = RenderSystem::Get().LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_GatherTable)->Unit(benchmark::kMicrosecond);

void BM_DrawTableOffscreen(benchmark::State& state) {
    // Declared before the runtime, so it is destroyed after it and outlives the backend drawing
    // into it.
    SdlWindow window({.width = 540, .height = 960, .offscreen = true});
    if (!window.Ok()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    Runtime rt;
    Screen::Get().SetSize(540, 960);
    auto backend = std::make_unique<GlRenderBackend>();
    // Keeps access to the backend once ownership has moved to the render system. The reference is
    // good only until the backend is replaced at the end.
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
    // Lets go of the backend while the window still exists; `gl` must not be used after this.
    RenderSystem::Get().SetBackend(nullptr);
}
BENCHMARK(BM_DrawTableOffscreen)->Unit(benchmark::kMillisecond);

// Contact shadows shaped like their pieces: 12 casters on 4 plate meshes, one of them lifted and
// dragged across the table every frame. Gathering must allocate nothing once warm.
void BM_GatherOutlineShadowsWhileDragging(benchmark::State& state) {
    Runtime rt;
    auto& cam = rt.CreateGameObject("Main Camera");
    cam.GetTransform().SetLocalPosition({0, 0, -11});
    cam.AddComponent<Camera>();
    ContactShadows::Get().SetPlaneZ(0.7f);
    ContactShadows::Get().SetRestDepth(0.5f);
    auto popIt = std::make_shared<Material>("Lit");
    // Pieces take these in turn by p % 4, so each mesh is shared by three casters.
    const MeshPtr plates[] = {
        MeshFactory::ExtrudedPlate(Outline2D::Heart({1.6f, 1.5f})),
        MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({1.6f, 1.2f}, 0.3f, 6)),
        MeshFactory::ExtrudedPlate(
            Outline2D({{0, 0}, {1.6f, 0}, {1.6f, 0.6f}, {0.6f, 0.6f}, {0.6f, 1.6f}, {0, 1.6f}})),
        MeshFactory::ExtrudedPlate(Outline2D::Star(5, 0.9f, 0.45f)),
    };
    Transform* held = nullptr;
    for (int p = 0; p < 12; ++p) {
        auto& piece = rt.CreateGameObject("Piece");
        piece.GetTransform().SetLocalPosition({(p % 3 - 1) * 1.8f, (p / 3 - 1.5f) * 1.8f, 0});
        piece.GetTransform().SetLocalEulerAngles({0, 0, 25.0f * static_cast<float>(p)});
        piece.AddComponent<MeshRenderer>(plates[p % 4], popIt);
        piece.AddComponent<ShadowCaster>();
        // Piece 4 starts in the middle column and uses the first mesh, the heart, which two
        // resting pieces share.
        if (p == 4) held = &piece.GetTransform();
    }
    rt.Step(0.016f);
    RenderSystem::Get().RenderNow();
    float t = 0;
    // Moves the held piece along an ellipse, nearer the camera than the others, then gathers. `t`
    // runs on from the warm-up into the timed loop, so the path has no jump.
    auto drag = [&] {
        t += 0.016f;
        held->SetLocalPosition({std::sin(t) * 2.0f, std::cos(t) * 3.0f, -1.2f});
        RenderSystem::Get().RenderNow();
    };
    // The warm-up drags must come before the allocation count is read, or buffers growing for the
    // first time would be charged to the timed frames.
    for (int i = 0; i < 8; ++i) drag();
    const long before = BenchAllocations::Count();
    for (auto _ : state) drag();
    BenchAllocations::Report(state, before);
    state.counters["draw_calls"] = RenderSystem::Get().LastStats().drawCalls;
}
BENCHMARK(BM_GatherOutlineShadowsWhileDragging)->Unit(benchmark::kMicrosecond);

// Building one piece's shadow mask: a plate with a hole under each of its 12 bubbles. Done once
// per mesh, when its first caster is drawn.
void BM_BuildShadowMask(benchmark::State& state) {
    std::vector<PlateHole> holes;
    // Four columns by three rows, centres 0.5 apart: hole 6 has column 2 and row 1, so it lands at
    // (0.25, 0).
    for (int b = 0; b < 12; ++b) holes.push_back({{(b % 4 - 1.5f) * 0.5f, (b / 4 - 1.0f) * 0.5f}, 0.2f});
    const MeshPtr plate = MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({2.4f, 1.8f}, 0.4f, 6), 0.2f,
                                                     0.04f, 2, {}, holes);
    for (auto _ : state) benchmark::DoNotOptimize(ShadowMask::Build(*plate, 0.15f));
    // Counts the plate's triangles, the input of the build, not anything in the mask.
    state.counters["triangles"] = plate->TriangleCount();
}
BENCHMARK(BM_BuildShadowMask)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
