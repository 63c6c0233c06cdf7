/*
 * Samples the heap during a long run and decides at the end whether it kept growing. AfterFrame
 * decides when a sample is due and Add stores and prints it; Verdict compares the samples after
 * the warm-up with the warm-up's peak, and Finish turns that into output and a result. Samples
 * must come in rising level order, because WarmupEnd stops at the first one past the warm-up.
 */
#include "MemorySoak.h"

#include <algorithm>
#include <cstdio>

namespace {

double MiB(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

// An interval below 1 becomes 1, which keeps the division in AfterFrame valid.
MemorySoak::MemorySoak(int everyLevels, int runLevels)
    : m_every(std::max(1, everyLevels)),
      m_warmupLevels(std::max(kWarmupLevels, runLevels / 5)),
      m_nextLevel(m_every) {}

void MemorySoak::AfterFrame(int wonLevels) {
    if (wonLevels < m_nextLevel) return;
    Add(wonLevels, Engine::ProcessMemory::Sample());
    // Moves on to the next multiple even when several were passed at once: with an interval of 10,
    // a sample at level 27 sets 30.
    m_nextLevel = (wonLevels / m_every + 1) * m_every;
}

void MemorySoak::Add(int level, const Engine::ProcessMemory& memory) {
    m_samples.push_back({level, memory});
    std::printf("memory: %d levels won, heap %.2f MiB, resident %.1f MiB\n", level, MiB(memory.heapBytes),
                MiB(memory.residentBytes));
    std::fflush(stdout);
}

std::size_t MemorySoak::WarmupEnd() const {
    std::size_t end = m_samples.empty() ? 0 : 1;
    while (end < m_samples.size() && m_samples[end].level <= m_warmupLevels) ++end;
    return end;
}

std::size_t MemorySoak::WarmupPeak() const {
    std::size_t peak = 0;
    for (std::size_t i = 0; i < WarmupEnd(); ++i) peak = std::max(peak, m_samples[i].memory.heapBytes);
    return peak;
}

std::size_t MemorySoak::PeakAfterWarmup() const {
    std::size_t peak = 0;
    for (std::size_t i = WarmupEnd(); i < m_samples.size(); ++i)
        peak = std::max(peak, m_samples[i].memory.heapBytes);
    return peak;
}

std::string MemorySoak::Verdict() const {
    const std::size_t warm = WarmupPeak();
    const std::size_t end = WarmupEnd();
    for (std::size_t i = end; i < m_samples.size(); ++i) {
        const Sample& s = m_samples[i];
        // The first sample over the limit is reported, which need not be the largest.
        if (s.memory.heapBytes <= warm + kToleranceBytes) continue;
        char text[256];
        std::snprintf(
            text, sizeof text,
            "the heap grew after the warm-up: %.2f MiB at %d levels won, %.2f MiB above the warm-up's "
            "peak of %.2f MiB (at most %.2f MiB allowed)",
            MiB(s.memory.heapBytes), s.level, MiB(s.memory.heapBytes - warm), MiB(warm),
            MiB(kToleranceBytes));
        return text;
    }
    return {};
}

bool MemorySoak::Finish() const {
    if (const std::string grew = Verdict(); !grew.empty()) {
        std::fprintf(stderr, "popfold: --memory-every: %s\n", grew.c_str());
        return false;
    }
    if (m_samples.size() > WarmupEnd()) {
        std::printf(
            "memory: the heap held after the warm-up: at most %.2f MiB, the warm-up's peak %.2f MiB\n",
            MiB(PeakAfterWarmup()), MiB(WarmupPeak()));
    }
    return true;
}
