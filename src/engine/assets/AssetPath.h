#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The canonical form of an asset path, the key of every cache and registry: '/'-separated, no
// empty segments, no ".json" ending ("/levels//level1.json" -> "levels/level1"). Backslashes count
// as separators. None for paths that would leave the content folder ("." or ".." segments) and,
// unless allowEmpty (folders: the whole content root), for empty ones.
std::optional<std::string> NormalizeAssetPath(std::string_view path, bool allowEmpty = false);

// Orders paths as a designer would: runs of digits compare by value, so "level2" < "level10".
bool AssetPathLess(std::string_view a, std::string_view b);

}  // namespace Engine
