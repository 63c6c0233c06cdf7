// Peak memory of the game itself, run as a child process (its peak resident set, as the kernel
// counts it):
//  - a headless autoplay of 1,000 levels from level 1: goal under 40 MiB (65 MiB before the levels
//    it has left behind gave back their meshes, and before start-up stopped cutting every level);
//    the same run samples its heap every 100 levels (`--memory-every`): the heap after the first
//    100, the most after them and at the end, and the growth past the first sample, goal flat
//    (the game's own check allows 2 MiB);
//  - the off-screen screenshot loop on a large level over 30, 221 and 600 frames: goal flat, the
//    same for any number of frames (1.38 GiB at 221 frames before the loop waited for each frame).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    bool ok = false;
    double peakMiB = 0;
    std::string output;  // what it printed
};

// Runs the game with `args` in a fresh data folder; its output is kept, its log discarded.
Run RunGame(const std::vector<std::string>& args) {
    char pattern[] = "/tmp/popfold-memory-bench-XXXXXX";
    const char* data = mkdtemp(pattern);
    if (!data) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("POPFOLD_DATA_DIR", data, 1);
        const std::string out = std::string(data) + "/out.txt";
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(POPFOLD_APP_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(POPFOLD_APP_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
    Run run;
    std::ifstream printed(std::string(data) + "/out.txt");
    run.output.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

// The heap of each "memory: N levels won, heap H MiB, ..." line, in order.
std::vector<double> HeapSamples(const std::string& output) {
    std::vector<double> heap;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        int levels = 0;
        double mib = 0;
        if (std::sscanf(line.c_str(), "memory: %d levels won, heap %lf MiB", &levels, &mib) == 2)
            heap.push_back(mib);
    }
    return heap;
}

void BM_HeadlessAutoplay1000LevelsPeakMemory(benchmark::State& state) {
    Run run;
    for (auto _ : state)
        run = RunGame(
            {"--headless", "--autoplay", "--level", "1", "--levels", "1000", "--memory-every", "100"});
    if (!run.ok) state.SkipWithError("the autoplay did not win its 1,000 levels, or its heap grew");
    state.counters["peak_MiB"] = run.peakMiB;
    state.counters["goal_MiB"] = 40;
    const std::vector<double> heap = HeapSamples(run.output);
    if (heap.size() < 2) {
        state.SkipWithError("the run printed fewer than two memory samples");
        return;
    }
    state.counters["heap_MiB_after_100"] = heap.front();
    state.counters["heap_MiB_most_after"] = *std::max_element(heap.begin() + 1, heap.end());
    state.counters["heap_MiB_after_1000"] = heap.back();
    state.counters["heap_growth_MiB"] = *std::max_element(heap.begin() + 1, heap.end()) - heap.front();
}
BENCHMARK(BM_HeadlessAutoplay1000LevelsPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ScreenshotLoopPeakMemory(benchmark::State& state) {
    const std::string frames = std::to_string(state.range(0));
    const std::string shot = "/tmp/popfold-memory-bench-" + std::to_string(getpid()) + ".png";
    Run run;
    for (auto _ : state) run = RunGame({"--screenshot", shot, "--frames", frames, "--level", "20"});
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
    if (!run.ok) state.SkipWithError("the screenshot was not written");
    state.counters["peak_MiB"] = run.peakMiB;
}
BENCHMARK(BM_ScreenshotLoopPeakMemory)->Arg(30)->Arg(221)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
