#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Outline2D.h"

// The toy outlines levels are cut from, by name: "circle", "square", "heart", "star", "hexagon",
// "cat", "bear", "fish", "butterfly", "apple", "house", "cloud", "car", "flower". The animals and
// objects are drawn as soft blobs (rounded shapes blended together) and traced, so they read at a
// glance and have no corner too sharp for a silicone plate.
class ToyShapes {
public:
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    // The outline with its bounds exactly `size`, centred on the origin, counter-clockwise; empty
    // for a name the library does not know.
    static Engine::Outline2D Make(std::string_view name, glm::vec2 size);
};
