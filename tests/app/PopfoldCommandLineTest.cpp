/*
 * Runs the built game as a child process and judges it from outside, by its exit code and the text
 * it printed; the last test asks ContentLocator directly where it would look. Popfold joins the
 * command, gathers both output streams and then removes the data folder, so one run's progress
 * does not carry over to the next. Variables set through ScopedEnv reach the game because a child
 * process inherits the environment of the test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/ContentLocator.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    // Stays -1 when the pipe cannot be opened and is -1 after an abnormal end, so it matches none
    // of the codes the tests expect.
    int exitCode = -1;
    std::string output;
};

// The game as a player starts it, with its data in a scratch folder.
GameRun Popfold(const std::string& arguments) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("popfold-cli-" + std::to_string(::getpid()));
    // The single quotes hold a path with spaces together, while the arguments stay unquoted so
    // that the shell splits them into words. Sending stderr into the pipe lets the tests search
    // error messages too.
    const std::string command =
        "POPFOLD_DATA_DIR='" + data.string() + "' '" POPFOLD_GAME_BINARY "' " + arguments + " 2>&1";
    GameRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        // pclose waits for the child and returns a wait status, not the exit code, hence the
        // unpacking below.
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(data, ec);
    return run;
}

TEST(PopfoldCommandLineTest, BadInputExitsNonZeroWithAMessageNamingIt) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    };
    // Refused arguments end with 2; a run that started but missed its goal ends with 1.
    const Case cases[] = {
        {"--headless --frames 5 --demo-level levels/nope", 2,
         "--demo-level: no level can be built from 'levels/nope'"},
        {"--headless --frames 5 --demo-level ../../etc/passwd", 2, "--demo-level"},
        {"--headless --frames 5 --level 2147483647", 2, "--level needs a level number from 1 to 999999"},
        {"--headless --frames 5 --level 0", 2, "--level needs a level number from 1 to 999999"},
        {"--headless --stop-at soon", 2,
         "--stop-at needs a moment: held, half-popped, win, settle, customize"},
        {"--headless --frames 5 --seed -1", 2, "--seed needs a whole number"},
        {"--headless --frames 5 --draw-last", 2, "--draw-last only applies to --screenshot"},
        // A moment the run never reaches is a failed run, not a picture of something else.
        {"--headless --frames 30 --stop-at settle", 1,
         "the run stopped before the moment --stop-at asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const GameRun run = Popfold(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(PopfoldCommandLineTest, TheContentFolderIsFoundAtRunTime) {
    // The build links content beside the game, as an install puts it under the prefix.
    {
        TestSupport::ScopedEnv unset(Engine::ContentLocator::kVariable, nullptr);
        const GameRun run = Popfold("--headless --frames 5 --demo-level levels/level1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    {
        // A named folder that does not exist must end the run, not fall back to the content the
        // run above has just found.
        TestSupport::ScopedEnv named(Engine::ContentLocator::kVariable, "/nonexistent/popfold-content");
        const GameRun run = Popfold("--headless --frames 5");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(
            run.output.find("POPFOLD_CONTENT_DIR names /nonexistent/popfold-content, which is not a folder"),
            std::string::npos)
            << run.output;
    }
}

TEST(ContentLocatorTest, LooksBesideTheExecutableThenUnderItsInstallPrefix) {
    // Only paths are worked out here; neither folder has to exist.
    const auto candidates = Engine::ContentLocator::CandidatesFor("/opt/popfold/bin/popfold");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], fs::path("/opt/popfold/bin/content"));
    EXPECT_EQ(candidates[1], fs::path("/opt/popfold/share/popfold/content"));

    TestSupport::ScopedEnv named(Engine::ContentLocator::kVariable, POPFOLD_CONTENT_DIR);
    EXPECT_EQ(Engine::ContentLocator::Find().folder, fs::path(POPFOLD_CONTENT_DIR));
}

}  // namespace
