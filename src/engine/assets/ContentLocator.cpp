/*
 * Settles on the first location that is an existing directory. Find works from the executable's
 * path, which CandidatesFor turns into folders, and gathers the rejected ones so that its error
 * can list them.
 */
#include "engine/assets/ContentLocator.h"

#include <cstdlib>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// How the install lays out the game (from CMake's install directories), relative to the executable.
#ifndef POPFOLD_INSTALL_CONTENT_RELATIVE
#define POPFOLD_INSTALL_CONTENT_RELATIVE "../share/popfold/content"
#endif

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    // With an error_code a missing or unreadable path gives false instead of an exception, so the
    // search goes on.
    return fs::is_directory(path, ec);
}

}  // namespace

fs::path ContentLocator::ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read the path is empty, and CandidatesFor then offers no folders.
    return ec ? fs::path() : exe;
}

std::vector<fs::path> ContentLocator::CandidatesFor(const fs::path& exe) {
    if (exe.empty()) return {};
    const fs::path dir = exe.parent_path();
    // The ".." is folded by text alone: for /opt/bin/game the default second candidate is
    // /opt/share/popfold/content.
    return {dir / "content", (dir / POPFOLD_INSTALL_CONTENT_RELATIVE).lexically_normal()};
}

ContentLocator::Result ContentLocator::Find() {
    if (const char* named = std::getenv(kVariable); named && *named) {
        if (IsFolder(named)) return {fs::path(named), {}};
        return {std::nullopt, std::string(kVariable) + " names " + named + ", which is not a folder"};
    }
#ifdef POPFOLD_PACKAGED_CONTENT_DIR
    if (IsFolder(POPFOLD_PACKAGED_CONTENT_DIR)) return {fs::path(POPFOLD_PACKAGED_CONTENT_DIR), {}};
#endif
    const fs::path exe = ExecutablePath();
    std::string tried;
    for (const fs::path& candidate : CandidatesFor(exe)) {
        if (IsFolder(candidate)) return {candidate, {}};
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    if (tried.empty()) tried = "nothing: the executable's own path is unknown";
    return {std::nullopt, "no content folder found (looked at " + tried + "); set " + kVariable};
}

}  // namespace Engine
