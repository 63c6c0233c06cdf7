#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

// What every fuzz target shares. A target feeds one input to the code that reads it from outside
// and fails only by crashing: a sanitizer report, an uncaught exception, a hang. Error and warning
// lines are the expected answer to bad input, so the log is kept off the console (POPFOLD_FUZZ_LOG=1
// shows it).
namespace FuzzSupport {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: a quiet log, and a data folder of its own so the player's store is never
// touched. Returns the folder.
inline const std::filesystem::path& Setup() {
    static const std::filesystem::path folder = [] {
        if (!std::getenv("POPFOLD_FUZZ_LOG")) Engine::Log::SetEchoToStderr(false);
        auto dir = std::filesystem::temp_directory_path() / ("popfold-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("POPFOLD_DATA_DIR", dir.c_str(), 1);
        // Removed at exit; libFuzzer ends a run through exit().
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("popfold-fuzz-" + std::to_string(::getpid())), ec);
        });
        return dir;
    }();
    return folder;
}

}  // namespace FuzzSupport
