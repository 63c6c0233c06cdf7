#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gameplay/PieceGrid.h"

namespace LevelGen {

// How a level takes its colours from the banded skin.
enum class SkinStyle {
    Rainbow,   // every band across the whole toy, bottom to top
    Middle,    // the middle bands across the toy
    Reversed,  // every band, top to bottom
    Pieces,    // one band per piece, neighbours never alike
};

// One level to generate: what the toy is and how it is cut; the generator finds the cut itself.
struct LevelPlan {
    std::string path;  // asset path, "levels/level3"
    std::string name;
    std::string shape;  // a ToyShapes name
    glm::vec2 size{4.0f};
    int pieces = 2;
    BubbleLayout layout = BubbleLayout::Grid;
    float pitch = 0.64f;
    float radius = 0.2f;
    SkinStyle skin = SkinStyle::Rainbow;
    int crystals = 5;
    std::string sound;  // a sound set's asset path, or empty for the default sounds
    bool turntable = false;
    std::uint32_t seed = 1;  // where the search for a good cut and scatter starts
};

// A variant group: its asset path and its layouts.
struct GroupPlan {
    std::string path;  // "levels/groups/Cat"
    std::string shape;
    std::vector<LevelPlan> levels;
};

struct Catalogue {
    std::vector<LevelPlan> fixed;          // level 1, 2, ...
    std::vector<std::string> fixedGroups;  // the group path of each fixed level
    std::vector<GroupPlan> groups;
    std::vector<LevelPlan> bonus;
    std::string levelDataPath;
};

Catalogue MakeCatalogue();

}  // namespace LevelGen
