/*
 * Times integer writes and reads in the key-value store, with a single key and with 1000. Each
 * benchmark opens a store in its own temporary folder and builds its keys before the timed loop,
 * then walks them in turn and wraps at the end. The folder is declared before the store, so the
 * store is destroyed first and its files are deleted only afterwards.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

// A private folder per benchmark run, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const char* name)
        : m_path(std::filesystem::temp_directory_path() /
                 (std::string("popfold-store-bench-") + name + "-" + std::to_string(getpid()))) {
        // Clears anything left by an earlier process that had the same id. With the error code, a
        // failed removal does not throw.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, perhaps while still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) keys.push_back("level" + std::to_string(i) + ".bestScore");
    return keys;
}

// Each call changes the value, so every iteration is a real committed write (unchanged values are
// skipped by the store and would measure nothing).
void BM_SetInt(benchmark::State& state) {
    TempFolder folder("set");
    Engine::KeyValueStore store(folder.Path());
    const std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)));
    int value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        store.SetInt(keys[next], ++value);
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->Arg(1)->Arg(1000);

void BM_GetInt(benchmark::State& state) {
    TempFolder folder("get");
    Engine::KeyValueStore store(folder.Path());
    const std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)));
    // Every key is written beforehand, so the timed reads all ask for stored keys.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Arg(1)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
