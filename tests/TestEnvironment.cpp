#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace {

// Tests never touch the player's real data folder, and keep expected warnings off the console
// (POPFOLD_TEST_LOG=1 shows them).
class TestEnvironment : public ::testing::Environment {
public:
    TestEnvironment()
        : m_dir(std::filesystem::temp_directory_path() / ("popfold-tests-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_dir);
        ::setenv("POPFOLD_DATA_DIR", m_dir.c_str(), 1);
        if (!std::getenv("POPFOLD_TEST_LOG")) Engine::Log::SetEchoToStderr(false);
        // Keep the software GL driver loaded to the end, so the leak checker can name its
        // allocations (and the suppressions in tests/lsan.supp can match them).
        for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1"}) {
            dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        }
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/aarch64-linux-gnu/dri/"}) {
            for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
                dlopen((std::string(dir) + driver).c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
            }
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);

}  // namespace
