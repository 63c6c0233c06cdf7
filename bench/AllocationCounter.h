#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can report allocs_per_iter.
// Include it in exactly one file of a benchmark executable: it replaces the global operator new.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchAllocations {

inline std::atomic<long> g_count{0};

inline long Count() {
    return g_count.load(std::memory_order_relaxed);
}

// Reports the allocations since `before`, per iteration.
inline void Report(benchmark::State& state, long before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(Count() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace BenchAllocations

void* operator new(std::size_t size) {
    BenchAllocations::g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC pairs the free() below with whichever new expression it got inlined into and calls it a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
