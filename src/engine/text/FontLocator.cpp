/*
 * Ranks the font files that text of a given weight may use. Candidates come from three sources in
 * turn: an override, an environment variable, and a search that scores file names in the font
 * folders. Locate takes the first candidate that exists, while Candidates returns the whole list
 * for callers that want to try each one. Changes to overrides or folders raise a revision number,
 * by which users notice that earlier choices are stale. Results are not cached, so each call walks
 * the folders again.
 */
#include "engine/text/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <system_error>
#include <tuple>

namespace Engine {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int Index(FontWeight weight) {
    return weight == FontWeight::Bold ? 1 : 0;
}

// How well a file name fits the wanted weight; negative when it is no candidate at all.
// Debian names them "NotoSansCJK-Bold.ttc" and "NotoSansCJKsc-Regular.otf": the part after the
// last dash is the style.
int ScoreFontFile(const fs::path& path, FontWeight weight) {
    const std::string ext = Lower(path.extension().string());
    if (ext != ".ttc" && ext != ".otf" && ext != ".ttf") return -1;
    const std::string stem = Lower(path.stem().string());
    if (stem.find("cjk") == std::string::npos || stem.find("sans") == std::string::npos) return -1;

    const auto dash = stem.rfind('-');
    // Without a dash the style is empty, which ranks just below "regular" for regular text and is
    // no match for bold.
    const std::string style = dash == std::string::npos ? std::string{} : stem.substr(dash + 1);
    // For bold this stays negative unless a heavy style matches, so a regular file is never scored
    // as a bold one. Regular text accepts any style, if only with 0.
    int weightScore = -1;
    if (weight == FontWeight::Regular) {
        if (style == "regular") {
            weightScore = 4;
        } else if (style.empty()) {
            weightScore = 3;
        } else if (style == "vf") {
            weightScore = 2;
        } else if (style == "medium" || style == "demilight" || style == "book") {
            weightScore = 1;
        } else {
            weightScore = 0;  // a light or bold face still beats boxes
        }
    } else {
        if (style == "bold") {
            weightScore = 4;
        } else if (style == "black" || style == "heavy" || style == "extrabold") {
            weightScore = 3;
        } else if (style == "semibold" || style == "demibold") {
            weightScore = 2;
        }
    }
    if (weightScore < 0) return -1;

    // Simplified Chinese forms first: an SC file, or a collection (the renderer picks its SC face).
    const bool mono = stem.find("mono") != std::string::npos;
    int regionScore = 0;
    if (stem.find("cjksc") != std::string::npos) {
        regionScore = 2;
    } else if (ext == ".ttc") {
        regionScore = 1;
    }
    // The weight dominates, since the other parts add at most 12. For regular text
    // "NotoSansCJKsc-Regular.otf" gets 400 + 10 + 2 = 412, "NotoSansCJK-Regular.ttc" 411 and
    // "NotoSansMonoCJKsc-Regular.otf" 402.
    return weightScore * 100 + (mono ? 0 : 10) + regionScore;
}

std::optional<fs::path> EnvironmentFont(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

}  // namespace

const std::vector<fs::path>& FontLocator::DefaultSearchDirectories() {
    static const std::vector<fs::path> kDirectories{
        "/usr/share/fonts/opentype/noto",
        "/usr/share/fonts/truetype/noto",
        "/usr/share/fonts/opentype",
        "/usr/share/fonts/truetype",
    };
    return kDirectories;
}

FontLocator::FontLocator() : m_directories(DefaultSearchDirectories()) {}

void FontLocator::SetOverride(fs::path path) {
    // Copied for the first slot, so the path is still intact to be moved into the second.
    m_overrides[0] = path;
    m_overrides[1] = std::move(path);
    ++m_revision;
}

void FontLocator::SetOverride(FontWeight weight, fs::path path) {
    m_overrides[Index(weight)] = std::move(path);
    ++m_revision;
}

void FontLocator::ClearOverrides() {
    m_overrides[0].reset();
    m_overrides[1].reset();
    ++m_revision;
}

std::optional<fs::path> FontLocator::Override(FontWeight weight) const {
    return m_overrides[Index(weight)];
}

void FontLocator::SetSearchDirectories(std::vector<fs::path> directories) {
    m_directories = std::move(directories);
    ++m_revision;
}

std::optional<fs::path> FontLocator::FindSystemFont(FontWeight weight) const {
    // Score, then folder order, then name: the same machine always gets the same font.
    using Ranked = std::tuple<int, std::size_t, std::string>;
    std::vector<Ranked> found;
    std::set<std::string> seen;
    for (std::size_t dirIndex = 0; dirIndex < m_directories.size(); ++dirIndex) {
        std::error_code ec;
        if (!fs::is_directory(m_directories[dirIndex], ec)) continue;
        fs::recursive_directory_iterator it(m_directories[dirIndex],
                                            fs::directory_options::skip_permission_denied, ec);
        // An error ends the walk of this folder only; files already found stay in the running.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const int score = ScoreFontFile(it->path(), weight);
            if (score < 0) continue;
            // The folders overlap (noto/ sits inside opentype/); keep a file's first sighting.
            std::error_code canonEc;
            fs::path canonical = fs::canonical(it->path(), canonEc);
            // The canonical path also resolves symbolic links, so a link and its target count
            // once. If it can't be resolved, the path as listed serves as the identity.
            if (!seen.insert((canonEc ? it->path() : canonical).string()).second) continue;
            // The score is negated so that the smallest tuple is the best: -412 sorts before -411,
            // and equal scores fall to the earlier folder, then the lower path.
            found.emplace_back(-score, dirIndex, it->path().string());
        }
    }
    if (found.empty()) return std::nullopt;
    return fs::path(std::get<2>(*std::min_element(found.begin(), found.end())));
}

void FontLocator::AppendCandidates(FontWeight weight, std::vector<FontCandidate>& out) const {
    // Appends without clearing, which lets Candidates chain the bold and regular lists.
    if (const auto& chosen = m_overrides[Index(weight)]) out.push_back({*chosen, "override"});
    const char* variable = weight == FontWeight::Bold ? "POPFOLD_FONT_BOLD" : "POPFOLD_FONT";
    if (auto fromEnv = EnvironmentFont(variable)) out.push_back({*fromEnv, variable});
    if (auto system = FindSystemFont(weight)) out.push_back({*system, "system"});
}

std::vector<FontCandidate> FontLocator::Candidates(FontWeight weight) const {
    std::vector<FontCandidate> out;
    AppendCandidates(weight, out);
    // The regular list follows the whole bold one, so a bold system font is tried before an
    // override set for regular text only.
    if (weight == FontWeight::Bold) AppendCandidates(FontWeight::Regular, out);
    return out;
}

std::optional<fs::path> FontLocator::Locate(FontWeight weight) const {
    for (const auto& candidate : Candidates(weight)) {
        std::error_code ec;
        // Tests only for a regular file; whether it opens as a font is not checked here.
        if (fs::is_regular_file(candidate.path, ec)) return candidate.path;
    }
    return std::nullopt;
}

}  // namespace Engine
