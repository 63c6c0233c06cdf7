#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/app/ProcessMemory.h"

// The memory check of a long autoplay: samples the process's memory every N won levels, prints
// each sample, and at the end says whether the heap grew once warmed up.
//
// The first 20 levels are the warm-up: pools fill, the reward screens load for the first time,
// the text cache fills with labels. From then on the heap holds what the level on the table needs
// and a bounded rest, so it goes up and down with the level and must not trend upwards. The
// check takes the largest heap sampled in the warm-up (at least the first sample) and fails when a
// later sample exceeds it by more than the tolerance.
class MemorySoak {
public:
    struct Sample {
        int level = 0;  // won levels when it was taken
        Engine::ProcessMemory memory;
    };

    // Samples every `everyLevels` won levels.
    explicit MemorySoak(int everyLevels);

    // After each frame: takes a sample when a further multiple of the interval has been won.
    void AfterFrame(int wonLevels);
    // Adds a sample as taken now (tests give their own).
    void Add(int level, const Engine::ProcessMemory& memory);

    // Empty when the heap held after the warm-up (or the run was too short to tell); otherwise
    // what grew, by how much and where.
    std::string Verdict() const;
    // At the end of the run: prints the verdict (on stderr when the heap grew); false when it grew.
    bool Finish() const;
    // The largest heap sampled in the warm-up and after it (0 with no such sample).
    std::size_t WarmupPeak() const;
    std::size_t PeakAfterWarmup() const;

    const std::vector<Sample>& Samples() const { return m_samples; }

    static constexpr int kWarmupLevels = 20;
    // How far above the warm-up's peak the heap may go. Measured over 1,000 levels, the samples
    // after the warm-up rose at most 0.6 MiB above its peak (the text cache filling to its bound,
    // a larger level on the table); a leak of 20 KiB a level (under 100 bytes a frame) passes this
    // within a 100-level soak.
    static constexpr std::size_t kToleranceBytes = 2u << 20;

private:
    // Samples [0, end) make the warm-up.
    std::size_t WarmupEnd() const;

    int m_every;
    int m_nextLevel;
    std::vector<Sample> m_samples;
};
