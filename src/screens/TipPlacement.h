#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiRect.h"

// Where the start screen's "tap to start" tip goes: at its home spot unless something on the
// table lies there (a loose piece, the toy's outline), else at the nearest spot, along its row
// first and then further up, where it covers nothing; where it covers least when no spot is clear.
// All rectangles in one plane (the tip's parent's local space, y up).
class TipPlacement {
public:
    static constexpr float kStep = 40.0f;    // between the spots tried
    static constexpr float kMargin = 16.0f;  // kept between the tip and a piece

    // The centre for a tip of `size` whose home centre is `home`, inside `area`.
    static glm::vec2 Choose(glm::vec2 home, glm::vec2 size, const Engine::UiRect& area,
                            const std::vector<Engine::UiRect>& obstacles);
};
