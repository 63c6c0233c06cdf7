// Cost of the nearest-hit ray that every tap casts, against a board of box colliders. The
// transforms do not change between rays, so this is the broad phase, the narrow phase on the
// candidates and the cheap no-change sync pass.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

// A grid of boxes on the table, one unit apart, seen along +z.
void BuildBoard(Engine::Runtime& rt, int count) {
    const int side = 25;
    for (int i = 0; i < count; ++i) {
        auto& go = rt.CreateGameObject("bubble");
        go.GetTransform().SetPosition({static_cast<float>(i % side), static_cast<float>(i / side), 10.0f});
        go.AddComponent<Engine::BoxCollider>(glm::vec3(0.8f));
    }
}

void BM_RaycastNearest(benchmark::State& state) {
    Engine::Runtime rt;
    BuildBoard(rt, static_cast<int>(state.range(0)));
    auto& world = rt.Module<Engine::PhysicsWorld>();
    Engine::RaycastHit hit;
    long hits = 0;
    int i = 0;
    for (auto _ : state) {
        // Aim at a different bubble each time, some rays between them.
        const float x = static_cast<float>(i % 25) + ((i & 1) ? 0.0f : 0.5f);
        const float y = static_cast<float>((i / 25) % 20);
        ++i;
        hits += world.Raycast(Engine::Ray{{x, y, 0}, {0, 0, 1}}, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastNearest)->Arg(500);

// A slanted ray from a camera crosses many boxes' bounds before the nearest.
void BM_RaycastSlanted(benchmark::State& state) {
    Engine::Runtime rt;
    BuildBoard(rt, static_cast<int>(state.range(0)));
    auto& world = rt.Module<Engine::PhysicsWorld>();
    Engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Raycast(Engine::Ray{{12, -20, 0}, {0, 1.3f, 0.5f}}, hit));
    }
}
BENCHMARK(BM_RaycastSlanted)->Arg(500);

// The same, while one box in ten moves every frame (a drag or a tween).
void BM_RaycastWithMovingBoxes(benchmark::State& state) {
    Engine::Runtime rt;
    BuildBoard(rt, static_cast<int>(state.range(0)));
    std::vector<Engine::Transform*> moving;
    for (auto* c : rt.FindObjectsOfType<Engine::BoxCollider>()) {
        if (moving.size() * 10 < static_cast<std::size_t>(state.range(0)))
            moving.push_back(&c->GetTransform());
    }
    auto& world = rt.Module<Engine::PhysicsWorld>();
    Engine::RaycastHit hit;
    float z = 10.0f;
    for (auto _ : state) {
        z = z > 10.5f ? 10.0f : z + 0.01f;
        for (auto* t : moving) t->SetPosition({t->Position().x, t->Position().y, z});
        benchmark::DoNotOptimize(world.Raycast(Engine::Ray{{3, 3, 0}, {0, 0, 1}}, hit));
    }
}
BENCHMARK(BM_RaycastWithMovingBoxes)->Arg(500);

// The pass every query starts with, alone, when nothing moved.
void BM_SyncUnchanged(benchmark::State& state) {
    Engine::Runtime rt;
    BuildBoard(rt, static_cast<int>(state.range(0)));
    auto& world = rt.Module<Engine::PhysicsWorld>();
    for (auto _ : state) world.SyncTransforms();
}
BENCHMARK(BM_SyncUnchanged)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
