#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Finds the content folder at run time, so a built or installed game runs from wherever it lies:
//   1. POPFOLD_CONTENT_DIR, when set and non-empty (then it must be a folder: no silent fallback);
//   2. "content" beside the executable (the build tree links one there);
//   3. the install prefix's data folder, found from the executable ("../share/popfold/content"
//      after `cmake --install`).
// A browser build looks in its packaged file system ("/content") before 2 and 3.
class ContentLocator {
public:
    static constexpr const char* kVariable = "POPFOLD_CONTENT_DIR";

    struct Result {
        std::optional<std::filesystem::path> folder;
        // When no folder was found: what was looked at, for the message.
        std::string error;
    };

    static Result Find();
    // The folders tried after the variable, in order, for an executable at exe.
    static std::vector<std::filesystem::path> CandidatesFor(const std::filesystem::path& exe);
    static std::filesystem::path ExecutablePath();
};

}  // namespace Engine
