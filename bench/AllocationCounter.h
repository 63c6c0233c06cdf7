#pragma once
// Counts every heap allocation of the benchmark program made through operator new (all its forms:
// plain, array, aligned and nothrow), with the bytes asked for, so a benchmark can report
// allocations per iteration or per frame. Include it in exactly one file of a benchmark executable:
// it replaces the global operator new. (C libraries calling malloc themselves are not counted.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace BenchAllocations {

inline std::atomic<long> g_count{0};
inline std::atomic<long long> g_bytes{0};

inline long Count() {
    return g_count.load(std::memory_order_relaxed);
}
inline long long Bytes() {
    return g_bytes.load(std::memory_order_relaxed);
}

// Reports the allocations since `before`, per iteration.
inline void Report(benchmark::State& state, long before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(Count() - before), benchmark::Counter::kAvgIterations);
}

// Allocations frame by frame: wrap each frame's step in Frame(), then Report() under a name.
class PerFrame {
public:
    template <class Step>
    void Frame(Step&& step) {
        const long count = Count();
        const long long bytes = Bytes();
        step();
        const long allocs = Count() - count;
        ++m_frames;
        m_allocs += allocs;
        m_bytes += Bytes() - bytes;
        m_max = std::max(m_max, allocs);
        m_allocating += allocs > 0 ? 1 : 0;
    }

    long Frames() const { return m_frames; }
    long Allocations() const { return m_allocs; }

    // <name>_allocs_per_frame, <name>_bytes_per_frame, <name>_max_allocs_frame,
    // <name>_frames_allocating and <name>_frames.
    void Report(benchmark::State& state, const std::string& name) const {
        const double frames = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
        state.counters[name + "_allocs_per_frame"] = static_cast<double>(m_allocs) / frames;
        state.counters[name + "_bytes_per_frame"] = static_cast<double>(m_bytes) / frames;
        state.counters[name + "_max_allocs_frame"] = static_cast<double>(m_max);
        state.counters[name + "_frames_allocating"] = static_cast<double>(m_allocating);
        state.counters[name + "_frames"] = static_cast<double>(m_frames);
    }

private:
    long m_frames = 0, m_allocs = 0, m_max = 0, m_allocating = 0;
    long long m_bytes = 0;
};

inline void Note(std::size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
}

}  // namespace BenchAllocations

// The array and nothrow forms of the standard library call these two.
void* operator new(std::size_t size) {
    BenchAllocations::Note(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    BenchAllocations::Note(size);
    const auto alignment = std::max(static_cast<std::size_t>(align), sizeof(void*));
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded)) return p;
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
