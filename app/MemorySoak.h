#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/app/ProcessMemory.h"

// The memory check of a long autoplay: samples the process's memory every N won levels, prints
// each sample, and at the end says whether the heap grew once warmed up.
//
// The warm-up is the first fifth of the run, at least 20 levels: pools fill, the reward screens
// load for the first time, the text cache fills with labels, and every skin the player opens
// keeps its texture (about 0.3 MiB each, 9 MiB for all of them), so the heap climbs while the
// collection grows and levels off once it is complete (measured: 18.1 MiB after 20 levels, about
// 22.2 MiB from level 400 on). From then on the heap holds what the level on the table needs and
// a bounded rest, so it goes up and down with the level and must not trend upwards. The check
// takes the largest heap sampled in the warm-up (at least the first sample) and fails when a
// later sample exceeds it by more than the tolerance.
class MemorySoak {
public:
    struct Sample {
        int level = 0;  // won levels when it was taken
        Engine::ProcessMemory memory;
    };

    // Samples every `everyLevels` won levels of a run of `runLevels` (0: not known, the warm-up is
    // then the shortest).
    explicit MemorySoak(int everyLevels, int runLevels = 0);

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
    // Levels of warm-up for this run.
    int WarmupLevels() const { return m_warmupLevels; }
    // How far above the warm-up's peak the heap may go. In the 100-level soak the samples after
    // the warm-up rose at most 1.2 MiB above its peak (skins opened since, the text cache filling
    // to its bound, a larger level on the table), over 1,000 levels 1.3 MiB above the peak of the
    // first 200; a leak of 25 KiB a level (about 100 bytes a frame) fails the 100-level soak, one
    // of 3 KiB a level the 1,000-level one.
    static constexpr std::size_t kToleranceBytes = 2u << 20;

private:
    // Samples [0, end) make the warm-up.
    std::size_t WarmupEnd() const;

    int m_every;
    int m_warmupLevels;
    int m_nextLevel;
    std::vector<Sample> m_samples;
};
