#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/FontWeight.h"

namespace Engine {

// One place a font may come from, with where it was named (for messages).
struct FontCandidate {
    std::filesystem::path path;
    std::string origin;  // "override", "POPFOLD_FONT", "POPFOLD_FONT_BOLD" or "system"
};

// Finds the font files for text. The game's strings are Chinese, so the system search looks for
// a CJK sans (Debian's fonts-noto-cjk) in the usual font folders; a setting or the environment
// can name another file. Only paths are chosen here: opening a file and picking its face is the
// renderer's job, so a named file that turns out not to be a font still falls back.
class FontLocator {
public:
    // The folders searched unless told otherwise, in order of preference.
    static const std::vector<std::filesystem::path>& DefaultSearchDirectories();

    FontLocator();

    // A font for both weights, or for one weight. An override that does not exist or will not
    // open is reported and skipped, never fatal.
    void SetOverride(std::filesystem::path path);
    void SetOverride(FontWeight weight, std::filesystem::path path);
    void ClearOverrides();
    std::optional<std::filesystem::path> Override(FontWeight weight) const;

    void SetSearchDirectories(std::vector<std::filesystem::path> directories);
    const std::vector<std::filesystem::path>& SearchDirectories() const { return m_directories; }

    // Everything worth trying, best first: the override, the environment variable
    // (POPFOLD_FONT / POPFOLD_FONT_BOLD, read now), then the system font. Bold ends with the
    // regular list, so titles still render on a machine without a bold face. Named files are
    // listed whether or not they exist; system files always exist.
    std::vector<FontCandidate> Candidates(FontWeight weight) const;
    // The first candidate that exists.
    std::optional<std::filesystem::path> Locate(FontWeight weight) const;
    // The best CJK sans of that weight in the search folders, if any.
    std::optional<std::filesystem::path> FindSystemFont(FontWeight weight) const;

    // Bumped by every change to overrides or folders, so users can drop what they opened.
    std::uint64_t Revision() const { return m_revision; }

private:
    void AppendCandidates(FontWeight weight, std::vector<FontCandidate>& out) const;

    std::optional<std::filesystem::path> m_overrides[2];
    std::vector<std::filesystem::path> m_directories;
    std::uint64_t m_revision = 0;
};

}  // namespace Engine
