#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/Outline2D.h"

// Where a loose piece starts: its pivot's world x-y and its turn about z, in degrees
// counter-clockwise as the player sees it.
struct StartPose {
    glm::vec2 position{0.0f};
    float angle = 0.0f;
};

// Lays the loose pieces out around and below the toy: each at the loose scale, turned a little,
// inside the part of the view kept for them, clear of every zone and of each other. Bigger
// pieces go first; each takes the best spread of a few random tries, so the same seed always
// gives the same layout.
class LevelScatter {
public:
    // `footprints` are the pieces' outlines about their pivots, at full size; `zones` are the
    // zone cells' boxes in world space. The in-level panel and the insets are kept clear too
    // (LevelLayout::CoveredByPanel). None when the pieces do not fit.
    static std::optional<std::vector<StartPose>> Scatter(const std::vector<Engine::Outline2D>& footprints,
                                                         const std::vector<Engine::Bounds2D>& zones,
                                                         std::uint32_t seed);
    // A footprint as it lies on the table at a start pose.
    static Engine::Outline2D Placed(const Engine::Outline2D& footprint, const StartPose& pose);
};
