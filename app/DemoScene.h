#pragma once

// A table with a few lit pop-it pieces, popped and unpopped domes: the renderer's showcase.
struct DemoScene {
    static constexpr const char* kName = "Demo";
    static void Register();
};
