#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Outline2D.h"

namespace Engine {

// Maps x-y positions linearly onto a sub-rectangle of a texture, so one skin texture can serve
// many pieces: each piece's UVs point at the part of the skin it was cut from.
struct UvMapping {
    // Where the mapped rectangle lands in the texture.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // The rectangle that maps onto [uvMin, uvMax], in the space the outline is placed in by
    // worldOffset (say, the whole toy's space). Left empty, the outline's own bounds are used.
    glm::vec2 worldMin{0.0f};
    glm::vec2 worldMax{0.0f};
    // Where the outline's origin sits in that space; lets a piece keep its mesh centred on its own
    // pivot and still take its colours from its place in the whole toy.
    glm::vec2 worldOffset{0.0f};

    bool HasWorldRect() const { return worldMax.x > worldMin.x && worldMax.y > worldMin.y; }
    // The UV of an outline-space point; needs a world rectangle.
    glm::vec2 Map(glm::vec2 outlinePoint) const {
        glm::vec2 t = (outlinePoint + worldOffset - worldMin) / (worldMax - worldMin);
        return uvMin + t * (uvMax - uvMin);
    }
    // This mapping with the outline's bounds as the world rectangle when none was given.
    UvMapping Resolved(const Bounds2D& outlineBounds) const;
};

// A round hole through a plate, where a bubble sits: a bore of `radius` around `center` (in the
// outline's space) through to the back face, its front rim rounded off by a lip that widens the
// mouth a little beyond the radius, so the bore's top edge lies HoleSeatDepth below the front
// face. Its `segments` points start on +x and run counter-clockwise, as a Dome's do, so a dome of
// the same radius and segments seated on that edge closes the hole exactly.
//
// With `backLip` the back rim is rounded the same way, mirrored: a toy meant to be seen and popped
// from both sides, its bubbles standing out of whichever face they were pushed through.
struct PlateHole {
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    int segments = 24;
    bool backLip = false;
};

// Meshes built in code. Every mesh has positions, normals, UVs and indices, its bounds computed,
// and its front faces on the outside (see Mesh). The camera looks along +z, so faces meant to be
// seen from the camera face -z. Bad input gives an empty mesh and a warning, never a crash.
class MeshFactory {
public:
    // A flat plate with the outline's footprint: the front face at z = -thickness/2 facing -z,
    // the back at +thickness/2 facing +z, and a rim whose front and back edges are rounded by a
    // quarter circle of radius `bevel` (in `bevelSegments` steps) so it catches light. The bevel
    // is clamped to half the thickness and shrunk when the outline is too small for it; 0 gives
    // square edges. Faces are ear-clipped, so concave outlines work. Every vertex takes its UV
    // from `uv` at its own x-y: both faces see the skin straight on, and the rim's side wall,
    // lying on the outline, takes the outline's UVs, so colour runs unbroken over the edge.
    //
    // `holes` are cut through the plate (a sheet with a hole under each bubble): both faces get
    // the holes and each hole a wall facing its axis, rounded at the front rim by a quarter-round
    // lip of HoleSeatDepth in about half the bevel's steps; the back rim is square unless the hole
    // asks for a back lip, which mirrors the front one (the back face then opens at the mouth).
    // A hole whose mouth would reach the faces' edge or another hole, or with no radius, is an
    // authoring error: it is skipped with a warning and the rest of the plate is built as usual.
    // The plate stays closed.
    static std::shared_ptr<Mesh> ExtrudedPlate(const Outline2D& outline, float thickness = 0.2f,
                                               float bevel = 0.04f, int bevelSegments = 2, UvMapping uv = {},
                                               const std::vector<PlateHole>& holes = {});

    // A bubble: half an ellipsoid with its pivot in the middle of its base, the base circle of
    // `radius` at z = 0 and the apex at z = -height (towards the camera), with `segments` around
    // and `rings` from the apex down to the base. A skirt, a straight cylinder of the same radius
    // from z = 0 to z = skirtFraction * height, continues the side into a solid plate so that a popped
    // bubble (z scale -1, bulging into the plate) still meets the plate with no gap. Open at the
    // back, which is hidden in the plate. UVs are the bubble's footprint seen from the camera:
    // (0.5, 0.5) + 0.5 * (x, y) / radius, a disc inside [0,1]; the skirt lies on its rim. The
    // material maps that disc wherever it wants in its texture.
    //
    // On a plate with holes a bubble is a dome with its hole's radius and segments and no skirt
    // (skirtFraction 0), its pivot on the hole's axis at the bore's top edge: z = -thickness/2 +
    // seat in the plate's space, seat = HoleSeatDepth(...) of the plate's settings. Its base ring
    // is then the bore's top ring point for point, so nothing can be seen past it: unpopped, the
    // dome covers the hole and rises out of the rounded lip; popped (z scale -1), it is the bowl
    // hanging in the bore, the lip rounding into it, and stays inside the plate while height <=
    // MaxPoppedDomeHeight(thickness, seat).
    //
    // A `stemHeight` lifts the half ellipsoid off the pivot on a straight wall of the same radius
    // and segments: the base ring stays at z = 0, the cap's foot moves to z = -stemHeight and the
    // apex to -(stemHeight + height). A bubble of a plate seen from both sides (holes with a back
    // lip) has its pivot on the plate's middle plane and a stem up to the bore's top edge,
    // thickness/2 - seat: unpopped, the cap stands out of the front face as a seated dome does;
    // popped, the mirror image stands out of the back face, and from the other side it is the bowl,
    // its wall lining the bore. Ignored unless positive.
    static std::shared_ptr<Mesh> Dome(float radius, float height, int segments = 20, int rings = 4,
                                      float skirtFraction = 0.25f, float stemHeight = 0.0f);
    // How far below the front face a hole's bore begins, under the lip that rounds its front
    // rim: half the bevel (clamped to half the thickness, as the plate's is), at most half the
    // hole's radius; 0 when the plate has square edges (no bevel or no bevel steps).
    static float HoleSeatDepth(float thickness, float bevel, int bevelSegments, float holeRadius);
    // The deepest a popped dome seated `seatDepth` below the front face of a plate of `thickness`
    // may reach: its apex then stays a twentieth of the thickness short of the back face, so it
    // neither pokes through nor touches the table under the plate.
    static float MaxPoppedDomeHeight(float thickness, float seatDepth = 0.0f) {
        return 0.95f * thickness - seatDepth;
    }

    // The line around a footprint, drawn on the table: a flat band of `lineWidth` centred on the
    // outline, grown outwards by `glowWidth` more (room for a texture's halo), at z = 0 facing -z.
    // u runs 0..1 along the outline (from its first point, the way it turns), v is 0 on the inner
    // edge and 1 on the outer edge.
    static std::shared_ptr<Mesh> ZoneCell(const Outline2D& outline, float lineWidth, float glowWidth = 0.0f);
    // The footprint filled, at z = 0 facing -z; UVs from `uv` (the outline's bounds onto 0..1 by
    // default).
    static std::shared_ptr<Mesh> ZoneFill(const Outline2D& outline, UvMapping uv = {});

    // A rectangle of `size` centred on the origin in x-y at z = 0, facing -z, split into
    // subdivisions.x by subdivisions.y cells; u runs with x and v with y, 0..1.
    static std::shared_ptr<Mesh> Plane(glm::vec2 size, glm::ivec2 subdivisions = {1, 1});

    // A box of `size` centred on the origin, flat-shaded, each face's UVs 0..1.
    static std::shared_ptr<Mesh> Box(glm::vec3 size);
    // A sphere centred on the origin with `segments` around and segments / 2 from pole to pole,
    // poles on y; u around, v from bottom to top.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16);
};

}  // namespace Engine
