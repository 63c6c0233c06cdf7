#pragma once

#include <string>

// A table with a few lit pop-it pieces, popped and unpopped domes: the renderer's showcase.
struct DemoScene {
    static constexpr const char* kName = "Demo";
    // With a level path, that level's template is laid out on the table instead of the sample pieces.
    static void Register(std::string levelPath = {});
};
