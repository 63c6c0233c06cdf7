#include "MemorySoak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1u << 20;

// A soak's samples every `every` levels of a run of `run`, heap in MiB, judged as the run's end
// judges them.
std::string Judge(const std::vector<double>& heapMiB, int every, int run) {
    MemorySoak soak(every, run);
    for (std::size_t i = 0; i < heapMiB.size(); ++i) {
        soak.Add(static_cast<int>(i + 1) * every, {static_cast<std::size_t>(heapMiB[i] * kMiB), 0});
    }
    return soak.Verdict();
}

TEST(MemorySoakTest, OnlyGrowthPastTheWarmupPeakFails) {
    struct Case {
        const char* name;
        std::vector<double> heap;
        int every;
        int run;
        const char* failure;  // empty: holds
    };
    const Case cases[] = {
        {"flat with a level's worth of noise", {14.0, 14.3, 14.1, 14.6, 14.2, 15.9, 14.4}, 10, 70, ""},
        {"the warm-up's own climb", {9.0, 14.0, 14.2, 14.1, 15.8}, 10, 50, ""},
        {"too short to tell", {9.0, 30.0}, 10, 20, ""},
        {"a steady leak",
         {14.0, 14.0, 14.5, 15.0, 15.5, 16.0, 16.5, 17.0},
         10,
         80,
         "16.50 MiB at 70 levels won"},
        {"one late jump",
         {14.0, 14.0, 14.0, 14.0, 14.0, 14.0, 16.1},
         10,
         70,
         "at 70 levels won, 2.10 MiB above"},
        // Samples further apart than the warm-up: the first is the warm-up alone.
        {"sparse samples", {14.0, 16.5}, 100, 0, "at 200 levels won"},
        {"sparse samples holding", {14.0, 15.5, 15.9}, 100, 0, ""},
        // A long run warms up for its first fifth, while the player's collection of skins grows.
        {"a long run's collection",
         {19.5, 21.1, 21.7, 22.1, 22.3, 22.3, 22.0, 22.4, 22.2, 22.0},
         100,
         1000,
         ""},
        {"the same samples in a short run's terms",
         {19.5, 21.1, 21.7, 22.1, 22.3, 22.3, 22.0, 22.4, 22.2, 22.0},
         100,
         0,
         "at 300 levels won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string verdict = Judge(c.heap, c.every, c.run);
        if (*c.failure == '\0') {
            EXPECT_EQ(verdict, "");
        } else {
            EXPECT_NE(verdict.find(c.failure), std::string::npos) << verdict;
        }
    }
}

TEST(MemorySoakTest, SamplesOnceAtEachMultipleOfTheInterval) {
    MemorySoak soak(10);
    // Won-level counts as frames see them: a count can stay for many frames or skip one.
    for (int won : {0, 3, 9, 10, 10, 10, 11, 19, 22, 22, 29, 30, 31}) soak.AfterFrame(won);
    std::vector<int> levels;
    for (const auto& sample : soak.Samples()) levels.push_back(sample.level);
    EXPECT_EQ(levels, (std::vector<int>{10, 22, 30}));
    EXPECT_GT(soak.Samples().front().memory.heapBytes, 0u);
    EXPECT_GT(soak.Samples().front().memory.residentBytes, 0u);
}

}  // namespace
