/*
 * Gives asset paths one spelling and one order. Both functions work on the text alone and do not
 * touch the disk, so a normalized path need not exist.
 */
#include "engine/assets/AssetPath.h"

#include <cctype>

namespace Engine {

namespace {
constexpr std::string_view kExtension = ".json";

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::optional<std::string> NormalizeAssetPath(std::string_view path, bool allowEmpty) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        if (segment == "." || segment == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += segment;
    }
    // The name before the ending must not be empty, so ".json" and "a/.json" keep it, while
    // "a/b.json" becomes "a/b".
    if (out.size() > kExtension.size() && out.ends_with(kExtension) &&
        out[out.size() - kExtension.size() - 1] != '/') {
        out.resize(out.size() - kExtension.size());
    }
    if (out.empty() && !allowEmpty) return std::nullopt;
    return out;
}

bool AssetPathLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // i and j stay at the start of the runs, zeros included, for the tie-break below,
            // while ia and jb skip the zeros. For "level2" and "level10" the runs are 1 and 2
            // digits long, so "level2" sorts first.
            std::size_t ia = i, jb = j;
            while (ia < a.size() && a[ia] == '0') ++ia;
            while (jb < b.size() && b[jb] == '0') ++jb;
            std::size_t ea = ia, eb = jb;
            while (ea < a.size() && IsDigit(a[ea])) ++ea;
            while (eb < b.size() && IsDigit(b[eb])) ++eb;
            // Without leading zeros, the longer run is the larger number.
            if (ea - ia != eb - jb) return ea - ia < eb - jb;
            // Runs of equal length compare as text just as they would by value, so no number is
            // parsed and a long run cannot overflow.
            if (int c = a.substr(ia, ea - ia).compare(b.substr(jb, eb - jb)); c != 0) return c < 0;
            // Equal values: fewer leading zeros first, so the order stays strict.
            if (ea - i != eb - j) return ea - i < eb - j;
            i = ea;
            j = eb;
            continue;
        }
        if (a[i] != b[j]) {
            // The separator sorts before every other character, so a folder's files stay together.
            if (a[i] == '/') return true;
            if (b[j] == '/') return false;
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    // At least one path is used up here: a path that is a prefix of the other sorts first, and
    // equal paths give false, as a strict order requires.
    return a.size() - i < b.size() - j;
}

}  // namespace Engine
