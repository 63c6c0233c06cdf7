#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/Outline2D.h"

// Several regions glued together along the edges they share: each region's boundary loops
// (counter-clockwise outlines, clockwise holes) and the length of border each pair shares.
struct RegionMerge {
    std::vector<std::vector<Engine::Outline2D>> loops;
    std::vector<std::vector<float>> shared;  // shared[a][b] == shared[b][a]
    // A region whose boundary passes twice through one point (two bits touching at a corner).
    std::vector<bool> pinched;
};

// Plane polygon work for cutting a toy into pieces and laying pieces out: clipping a concave
// outline into every component it falls into, gluing clipped parts back into pieces, distances.
// Outlines are counter-clockwise Outline2Ds.
class PolygonOps {
public:
    // The parts of `polygon` on one side of the line x = value (axis 0) or y = value (axis 1):
    // the side above the value when keepAbove. A concave outline may fall into several
    // counter-clockwise components; points made on the line lie on it exactly. None when the cut
    // cannot be resolved (the outline runs along the line in a way the pairing cannot follow).
    static std::optional<std::vector<Engine::Outline2D>> ClipAxis(const Engine::Outline2D& polygon, int axis,
                                                                  float value, bool keepAbove);
    // The parts of `polygon` inside an axis-aligned rectangle; slivers under minArea are dropped.
    static std::optional<std::vector<Engine::Outline2D>> ClipToRect(const Engine::Outline2D& polygon,
                                                                    const Engine::Bounds2D& rect,
                                                                    float minArea = 1e-9f);

    // Glues regions made of parts that share edges exactly (as ClipToRect's parts of one outline
    // do): points closer than `weld` are one point, an edge passing through another part's corner
    // is split there, and edges met from both sides cancel.
    static RegionMerge Merge(const std::vector<std::vector<Engine::Outline2D>>& regions, float weld = 1e-5f);

    static float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
    // Distance from a point to the nearest edge, inside or out.
    static float DistanceToBoundary(const Engine::Outline2D& polygon, glm::vec2 point);
    // The gap between two outlines; 0 when they touch, cross or one holds the other.
    static float Distance(const Engine::Outline2D& a, const Engine::Outline2D& b);
    // Whether the outlines come closer than `distance` (touching, crossing and holding count).
    // Faster than Distance when only the answer is wanted.
    static bool WithinDistance(const Engine::Outline2D& a, const Engine::Outline2D& b, float distance);
    static bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

    // The area centroid.
    static glm::vec2 Centroid(const Engine::Outline2D& polygon);
    // Without points that lie within `tolerance` of the line through their neighbours.
    static Engine::Outline2D WithoutCollinear(const Engine::Outline2D& polygon, float tolerance = 1e-5f);
    // Douglas-Peucker on a closed outline: the fewest points within `tolerance` of the original.
    static Engine::Outline2D Simplify(const Engine::Outline2D& polygon, float tolerance);
    // Rounds every corner turning by `minTurnDegrees` or more, convex or concave, with a curve
    // tangent to the outline on both sides, about `radius` round where the sides are straight
    // (`segments` steps per quarter turn). Unlike Outline2D::RoundCorners the curve may span
    // several points, so a cut meeting a finely traced curve is rounded as much as a cut meeting a
    // cut; it takes at most twice the radius along each side and under half of the way to the
    // next such corner. The turns of a traced curve's own points, smaller, stay as they are.
    static Engine::Outline2D RoundSharpCorners(const Engine::Outline2D& polygon, float radius,
                                               float minTurnDegrees, int segments = 4);
    // Cuts the spikes off `polygon`, a piece cut from the region `rim` outlines: a tip where a
    // cut meets the rim's edge whose sides stay closer than `width` for longer than a corner of
    // `maxTipDegrees` would (a horn by a dip in the rim, a flange along it) is cut straight across
    // where it is `width` wide, or at the corner just past that, or, for a flange running up to a
    // neck of the rim's own, at the corner where it starts. Only ever cuts back. Corners of cuts
    // and points the rim has of its own (a heart's tip, halved) stay. The bits cut off, each a
    // counter-clockwise outline, go to `cutOff` when it is given.
    static Engine::Outline2D TrimSpikes(const Engine::Outline2D& polygon, float width, float maxTipDegrees,
                                        const Engine::Outline2D& rim,
                                        std::vector<Engine::Outline2D>* cutOff = nullptr);
    // Scaled about the origin, turned counter-clockwise by `degrees`, then moved by `offset`.
    static Engine::Outline2D Placed(const Engine::Outline2D& polygon, float scale, float degrees,
                                    glm::vec2 offset);
    // Gap between two rectangles; 0 when they touch or overlap.
    static float BoundsGap(const Engine::Bounds2D& a, const Engine::Bounds2D& b);
};
