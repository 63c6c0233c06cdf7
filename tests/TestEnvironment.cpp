#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/log/Log.h"

namespace {

// Tests never touch the player's real data folder, and keep expected warnings off the console.
const bool kTestEnvironment = [] {
    auto dir = std::filesystem::temp_directory_path() / ("popfold-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("POPFOLD_DATA_DIR", dir.c_str(), 1);
    if (!std::getenv("POPFOLD_TEST_LOG")) Engine::Log::SetEchoToStderr(false);
    return true;
}();

}  // namespace
