#pragma once

#include <string>
#include <vector>

class LevelDescription;

namespace LevelGen {

struct Catalogue;

// The text of content files, laid out for review: one field per line, short arrays of numbers
// on one line, the cut map one row per line so it reads as a picture.
std::string DescriptionJson(const LevelDescription& description);
std::string GroupJson(const std::vector<std::string>& levelPaths);
std::string LevelDataJson(const Catalogue& catalogue);

}  // namespace LevelGen
