#pragma once

#include <string>

// A table with a few lit pop-it pieces, popped and unpopped domes: the renderer's showcase.
struct DemoScene {
    static constexpr const char* kName = "Demo";
    // With a level path, that level's template is laid out on the table instead of the sample pieces:
    // its pieces scattered as the player first sees them, or solved, each in its place.
    static void Register(std::string levelPath = {}, bool solved = false);
    // Whether the current runtime can load a level template from path (logs why not).
    static bool CanBuildLevel(const std::string& path);
};
