#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"

namespace LevelGen {

// A flat picture of a level as the player first sees it, for checking a generated level by eye:
// the camera's view of the table, zone outlines where the toy goes, the loose pieces in their
// colours at their start poses, and beside it the solved toy. Written as PNG.
bool WritePreview(const std::filesystem::path& file, const LevelDescription& description,
                  const LevelGeometry& geometry);
// Every level's solved toy, small, side by side: the whole catalogue at a glance.
bool WriteSheet(const std::filesystem::path& file,
                const std::vector<std::pair<LevelDescription, LevelGeometry>>& levels);

}  // namespace LevelGen
