/*
 * Runs the scripts/check-includes script as a child process and tests its exit status: 0 for a
 * source tree that keeps the layer order, 1 for an upward include, 2 for a folder that does not
 * exist. One test points it at the repository's own src folder, while the others work in a
 * temporary folder that the fixture creates and removes around each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(POPFOLD_CONTENT_DIR).parent_path();

// Runs scripts/check-includes on a source folder; its exit status.
int CheckIncludes(const fs::path& src) {
    const std::string command =
        "'" + (kRepo / "scripts" / "check-includes").string() + "' '" + src.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked. A
    // shell killed by a signal gives -1, which matches no expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class IncludeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_src = fs::temp_directory_path() / ("popfold-includes-" + std::to_string(::getpid())) / "src";
        fs::create_directories(m_src);
    }
    void TearDown() override { fs::remove_all(m_src.parent_path()); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((m_src / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the script reads it.
        std::ofstream(m_src / path) << text << "\n";
    }

    fs::path m_src;
};

TEST(IncludeCheck, TheRepositoryKeepsItsLayers) {
    EXPECT_EQ(CheckIncludes(kRepo / "src"), 0);
}

TEST_F(IncludeCheckTest, RefusesEveryUpwardIncludeAndAcceptsTheRest) {
    struct Case {
        const char* file;
        const char* include;
        bool upward;
    };
    const Case cases[] = {
        {"engine/core/A.h", "#include \"gameplay/LevelManager.h\"", true},
        {"engine/render/A.cpp", "#include \"core/PlayerData.h\"", true},
        {"engine/render/A.cpp", "  #  include \"boot/GameManager.h\"", true},
        {"gameplay/A.cpp", "#include \"boot/GameManager.h\"", true},
        {"ui/A.h", "#include \"boot/BootScenes.h\"", true},
        {"sdk/A.h", "#include \"boot/InitHelper.h\"", true},
        {"engine/ui/sprites/A.cpp", "#include \"engine/backends/sdl/PngWriter.h\"", true},
        {"gameplay/A.cpp", "#include \"engine/backends/gl/GlRenderBackend.h\"", true},
        {"engine/render/Camera.h", "#include \"engine/physics/Ray.h\"", true},
        {"engine/backends/gl/A.cpp", "#include \"engine/backends/sdl/SdlWindow.h\"", false},
        {"engine/physics/A.cpp", "#include \"engine/render/Camera.h\"", false},
        {"engine/core/A.h", "#include \"engine/events/Event.h\"", false},
        {"engine/core/A.h", "#include <glm/glm.hpp>", false},
        {"gameplay/A.cpp", "#include \"ui/GameScenes.h\"", false},
        {"gameplay/A.cpp", "#include \"Beside.h\"", false},
        {"boot/A.cpp", "#include \"gameplay/LevelManager.h\"", false},
        {"gameplay/A.cpp", "// #include \"boot/GameManager.h\" in a comment", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        // Without this, a refused file from one case would still be there and make the next
        // accepted case return 1.
        fs::remove_all(m_src);
        Write(c.file, c.include);
        EXPECT_EQ(CheckIncludes(m_src), c.upward ? 1 : 0);
    }
}

TEST_F(IncludeCheckTest, NamesAMissingFolder) {
    EXPECT_EQ(CheckIncludes(m_src / "nowhere"), 2);
}

}  // namespace
