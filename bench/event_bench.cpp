// Event dispatch costs. Every benchmark also reports allocs_per_iter, counted by
// AllocationCounter.h: Invoke must stay at zero in the steady state.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace {

long Allocations() {
    return BenchAllocations::Count();
}

void ReportAllocations(benchmark::State& state, long before) {
    BenchAllocations::Report(state, before);
}

// Listeners that do something the optimiser cannot drop, and little else.
std::vector<Engine::Subscription> AddListeners(Engine::Event<int>& event, int count, long& sink) {
    std::vector<Engine::Subscription> subs;
    for (int i = 0; i < count; ++i) {
        subs.push_back(event.Subscribe("listener" + std::to_string(i % 4), [&sink](int n) { sink += n; }));
    }
    return subs;
}

void BM_Invoke(benchmark::State& state) {
    Engine::Event<int> event;
    long sink = 0;
    const auto subs = AddListeners(event, static_cast<int>(state.range(0)), sink);
    const long before = Allocations();
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sink);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Invoke)->Arg(0)->Arg(1)->Arg(100);

// An event that once had listeners keeps its state; this is the cost of invoking it empty.
void BM_InvokeEmptiedEvent(benchmark::State& state) {
    Engine::Event<int> event;
    event.Subscribe([](int) {}).Reset();
    const long before = Allocations();
    for (auto _ : state) event.Invoke(1);
    ReportAllocations(state, before);
}
BENCHMARK(BM_InvokeEmptiedEvent);

void BM_InvokeNamed(benchmark::State& state) {
    Engine::Event<int> event;
    long sink = 0;
    const auto subs = AddListeners(event, static_cast<int>(state.range(0)), sink);
    const long before = Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(event.InvokeNamed("listener2", 1));
        benchmark::DoNotOptimize(sink);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_InvokeNamed)->Arg(1)->Arg(100);

// Subscribe + Unsubscribe of one listener next to `range` existing ones.
void BM_SubscribeUnsubscribe(benchmark::State& state) {
    Engine::Event<int> event;
    long sink = 0;
    const auto subs = AddListeners(event, static_cast<int>(state.range(0)), sink);
    const long before = Allocations();
    for (auto _ : state) {
        Engine::Subscription sub = event.Subscribe([&sink](int n) { sink += n; });
        sub.Reset();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SubscribeUnsubscribe)->Arg(0)->Arg(100);

// Removing listeners in subscription order, as when a level's objects are torn down together.
void BM_UnsubscribeMany(benchmark::State& state) {
    Engine::Event<int> event;
    long sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto subs = AddListeners(event, static_cast<int>(state.range(0)), sink);
        state.ResumeTiming();
        for (auto& sub : subs) sub.Reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnsubscribeMany)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
