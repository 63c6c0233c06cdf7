#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/MeshFactory.h"
#include "engine/render/Outline2D.h"
#include "gameplay/LevelScatter.h"

class LevelDescription;

// One part of a piece: a run of cells of one row, clipped to the toy. Its outline is the part's
// grab surface and the box of its zone cell; its bubbles sit at the centres of the run's cells
// that leave room for a dome, or as near them as a dome fits on the toy's rim.
struct LevelPart {
    Engine::Outline2D outline;  // toy space (the toy's centre at the origin)
    std::vector<glm::vec2> bubbles;
    // Domes of LevelGeometry::SmallRadius, in rim cells too narrow for a full one (a tail's tips).
    std::vector<glm::vec2> smallBubbles;
};

struct LevelPiece {
    // The footprint, toy space: the piece's cells clipped to the toy, less any horn or flange a
    // cut beside a dip in the toy's edge, or along it, would leave too thin to mould (the toy
    // keeps a small notch there instead).
    Engine::Outline2D outline;
    // What is drawn: the footprint with every sharp corner rounded, convex or concave, where cuts
    // meet and where a cut meets the toy's edge, then less half the seam, so pieces look moulded
    // and neighbours keep an even seam.
    Engine::Outline2D plate;
    // The centre of the footprint: the centre of the piece's cell nearest its centroid, so the
    // ray down from it always meets the piece's own zone.
    glm::vec2 pivot{0.0f};
    std::vector<LevelPart> parts;
    std::vector<int> neighbours;  // pieces sharing a stretch of cut with this one, in order
    std::vector<float> shared;    // the length of cut shared with each piece, by index
    Engine::UvMapping uv;         // toy space onto the skin texture (no offset)

    int BubbleCount() const;
};

// A level description worked out: the toy cut into pieces and parts, bubbles placed, neighbours
// found from the cuts they share, and the loose pieces scattered. Everything the template builder
// and the level generator need, free of any engine object.
struct LevelGeometry {
    Engine::Outline2D toy;
    std::vector<LevelPiece> pieces;
    std::vector<StartPose> starts;  // one per piece
    float bubbleRadius = 0.0f;

    int BubbleCount() const;
    // The zone cells' boxes, toy space: one per part, piece by piece.
    std::vector<Engine::Bounds2D> ZoneBoxes() const;
    // All the cut between pieces, end to end: the shorter, the cleaner and chunkier the cut.
    float CutLength() const;
    // Where a piece is narrower than `width` and the toy there is not: the footprint no disc of
    // that diameter lying inside the piece reaches, less what no such disc inside the toy reaches
    // either (its own tips and necks). Slivers, tails and arms one cell wide show up here; a
    // corner shows as a little. Sampled every width / 8, over the toy or the part of it `within`.
    struct Narrowness {
        float area = 0;    // all of it
        float length = 0;  // how far the longest bit reaches from where the piece is wide enough
    };
    std::vector<Narrowness> NarrowParts(float width,
                                        const std::optional<Engine::Bounds2D>& within = {}) const;

    // Throws Engine::AssetError naming the field at fault when the description cannot be built.
    static LevelGeometry Build(const LevelDescription& description);
    // Like Build, but without scattering the loose pieces (starts stays empty); with the horns and
    // flanges left on when not trimTips, as the level generator judges cuts (a cut that needs no
    // trimming is the better cut).
    static LevelGeometry Cut(const LevelDescription& description, bool trimTips = true);

    // How far a dome's centre must stay from the plate's edge, the plate's bevel and the hole's
    // rounded lip included.
    static float BubbleClearance(float radius);
    // The closest two domes of this radius may sit.
    static float MinPitch(float radius);
    // The closest a dome of radius a and one of radius b may sit.
    static float MinPitch(float a, float b);
    // The smaller domes of a level whose domes have this radius.
    static float SmallRadius(float radius) { return kSmallDome * radius; }
    static constexpr float kSmallDome = 0.7f;
    // The radius every corner of the cut is rounded with, for cells of this pitch.
    static float CornerRadius(float pitch);
    // Below this, two pieces only meet at a corner and do not count as neighbours.
    static constexpr float kMinSharedCut = 0.05f;
};
