/*
 * Finds a spot for the tip by measuring how much of it the obstacles cover, trying spots on a grid
 * and stopping at the first clear one.
 */
#include "screens/TipPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

// How much of the tip at `centre`, with its margin, the obstacles cover.
float Covered(glm::vec2 centre, glm::vec2 half, const std::vector<Engine::UiRect>& obstacles) {
    // For example, a half size of (100, 30) at (0, 0) reaches to (116, 46); an obstacle from (100,
    // 0) to (200, 100) then covers 16 × 46 = 736. Overlapping obstacles each count in full.
    const glm::vec2 lo = centre - half - TipPlacement::kMargin, hi = centre + half + TipPlacement::kMargin;
    float area = 0.0f;
    for (const Engine::UiRect& r : obstacles) {
        const glm::vec2 overlap = glm::min(hi, r.Max()) - glm::max(lo, r.Min());
        if (overlap.x > 0.0f && overlap.y > 0.0f) area += overlap.x * overlap.y;
    }
    return area;
}

}  // namespace

glm::vec2 TipPlacement::Choose(glm::vec2 home, glm::vec2 size, const Engine::UiRect& area,
                               const std::vector<Engine::UiRect>& obstacles) {
    const glm::vec2 half = 0.5f * size;
    const float minX = area.Min().x + half.x, maxX = area.Max().x - half.x;
    const float maxY = area.Max().y - half.y;
    glm::vec2 best = home;
    // A clear home skips the search altogether, even if it lies outside the area.
    float least = Covered(home, half, obstacles);
    // Rows from home upwards; in each row, outwards from home's x, left before right.
    for (float y = home.y; least > 0.0f && y <= maxY + 1e-3f; y += kStep) {
        for (float dx = 0.0f; home.x - dx >= minX - 1e-3f || home.x + dx <= maxX + 1e-3f; dx += kStep) {
            for (const float x : {home.x - dx, home.x + dx}) {
                if (x < minX - 1e-3f || x > maxX + 1e-3f) continue;
                const float covered = Covered({x, y}, half, obstacles);
                if (covered <= 0.0f) return {x, y};
                // Strictly less, so on a tie the spot tried earlier stays.
                if (covered < least) least = covered, best = {x, y};
                // At dx 0 both candidates are the same spot.
                if (dx == 0.0f) break;
            }
        }
    }
    return best;
}
