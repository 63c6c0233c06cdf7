/*
 * Places pieces greedily by rejection sampling. Scatter gathers the zones and panel boxes as
 * obstacles, then draws random poses for one piece at a time and keeps the accepted pose with the
 * widest gap. That piece's thinned outline then becomes an obstacle for the pieces after it.
 * Nothing already placed is moved again, so a piece that finds no spot fails the whole layout.
 */
#include "gameplay/LevelScatter.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "gameplay/LevelLayout.h"
#include "gameplay/PolygonOps.h"
#include "gameplay/SeededRandom.h"

using Engine::Bounds2D;
using Engine::Outline2D;

namespace {

constexpr int kTries = 1500;
constexpr int kCandidates = 16;
// Footprints are thinned to this before the many distance tests; the clearance grows to make up
// for it, so the real outlines keep at least the clearance.
constexpr float kThinning = 0.01f;

Outline2D RectOutline(const Bounds2D& b) {
    return Outline2D({b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}});
}

}  // namespace

Outline2D LevelScatter::Placed(const Outline2D& footprint, const StartPose& pose) {
    return PolygonOps::Placed(footprint, LevelLayout::kLooseScale, pose.angle, pose.position);
}

std::optional<std::vector<StartPose>> LevelScatter::Scatter(const std::vector<Outline2D>& footprints,
                                                            const std::vector<Bounds2D>& zones,
                                                            std::uint32_t seed) {
    using namespace LevelLayout;
    // The in-level panel and the insets are kept clear like the zones.
    std::vector<Bounds2D> keepOut = zones;
    for (const Bounds2D& covered : CoveredByPanel()) keepOut.push_back(covered);
    std::vector<Outline2D> zoneOutlines;
    for (const Bounds2D& z : keepOut) zoneOutlines.push_back(RectOutline(z));

    std::vector<std::size_t> order(footprints.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Only indices are sorted, so the poses still come back in the caller's order. Stability keeps
    // pieces of equal area in index order, which the repeatable layout relies on.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return footprints[a].Area() > footprints[b].Area();
    });

    std::vector<Outline2D> thin;
    for (const Outline2D& f : footprints) thin.push_back(PolygonOps::Simplify(f, kThinning));
    // Doubled because both outlines of a pair may have been thinned.
    const float clearance = kLooseClearance + 2.0f * kThinning * kLooseScale;
    const glm::vec2 margin(kThinning * kLooseScale);
    const Bounds2D area{glm::vec2(kLooseMinX, kLooseMinY) + margin,
                        glm::vec2(kLooseMaxX, kLooseMaxY) - margin};

    SeededRandom random(seed);
    std::vector<StartPose> poses(footprints.size());
    std::vector<Outline2D> placed;
    std::vector<Bounds2D> placedBounds;
    for (std::size_t piece : order) {
        std::optional<StartPose> best;
        Outline2D bestOutline;
        float bestScore = -1.0f;
        int found = 0;
        for (int attempt = 0; attempt < kTries && found < kCandidates; ++attempt) {
            StartPose pose;
            pose.angle = random.Range(-kLooseMaxAngle, kLooseMaxAngle);
            const Outline2D turned = Placed(thin[piece], pose);
            const Bounds2D tb = turned.Bounds();
            // The outline was turned at the origin, so these are the offsets that keep its box
            // inside the area. With an area from -2 to 2 and a box from -0.5 to 0.7, x may run
            // from -1.5 to 1.3.
            const glm::vec2 lo = area.min - tb.min, hi = area.max - tb.max;
            // Drawn before the fit test, so every try uses three random numbers even when this
            // angle is too wide for the area.
            const float px = random.Range(0.0f, 1.0f), py = random.Range(0.0f, 1.0f);
            if (lo.x > hi.x || lo.y > hi.y) continue;
            pose.position = {lo.x + (hi.x - lo.x) * px, lo.y + (hi.y - lo.y) * py};
            const Outline2D world = Placed(thin[piece], pose);
            const Bounds2D wb = world.Bounds();

            // The score is the narrowest gap to anything else (as boxes see it; just the clearance
            // for outlines that come nearer than their boxes); too narrow rules the try out.
            float score = std::numeric_limits<float>::infinity();
            // Boxes enclose their outlines, so a box gap of at least the clearance settles the
            // test without the costlier outline check.
            auto clear = [&](const Outline2D& other, const Bounds2D& otherBounds) {
                float gap = PolygonOps::BoundsGap(wb, otherBounds);
                if (gap < clearance) {
                    if (PolygonOps::WithinDistance(world, other, clearance)) return false;
                    gap = clearance;
                }
                score = std::min(score, gap);
                return true;
            };
            bool ok = true;
            for (std::size_t z = 0; ok && z < keepOut.size(); ++z) ok = clear(zoneOutlines[z], keepOut[z]);
            for (std::size_t p = 0; ok && p < placed.size(); ++p) ok = clear(placed[p], placedBounds[p]);
            if (!ok) continue;
            ++found;
            // Strictly greater, so the earliest of equal scores wins; starting at -1 lets the
            // first accepted pose in.
            if (score > bestScore) {
                bestScore = score;
                best = pose;
                bestOutline = world;
            }
        }
        if (!best) return std::nullopt;
        poses[piece] = *best;
        // The bounds must be read before the next line moves the outline away.
        placedBounds.push_back(bestOutline.Bounds());
        placed.push_back(std::move(bestOutline));
    }
    return poses;
}
