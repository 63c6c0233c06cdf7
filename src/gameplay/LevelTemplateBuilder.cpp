#include "gameplay/LevelTemplateBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowCaster.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelMaterials.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"

using Engine::GameObject;
using Engine::MeshFactory;
using Engine::MeshPtr;
using Engine::Transform;

namespace {

const glm::vec3 kHalfTurn{0.0f, 180.0f, 0.0f};

float SeatDepth(float radius) {
    using namespace LevelLayout;
    return MeshFactory::HoleSeatDepth(kPlateThickness, kPlateBevel, kPlateBevelSegments, radius);
}

float DomeHeight(float radius) {
    return std::min(LevelLayout::kDomeHeight,
                    MeshFactory::MaxPoppedDomeHeight(LevelLayout::kPlateThickness, SeatDepth(radius)));
}

// Where a bubble's pivot sits in its plate, and how far its dome's cap stands off the pivot. A
// plain toy lies on the table and is popped from the front only: the pivot sits on the bore's top
// edge and a popped dome hangs inside the plate. A turntable toy is turned over and popped from
// both sides, so it is the same seen from either face: the pivot lies on the middle plane and a
// stem lifts the cap to the bore's edge, so a popped dome stands out of the back face as far as
// an unpopped one does out of the front.
struct BubbleSeat {
    float pivotZ;
    float stem;
};

BubbleSeat Seat(float radius, bool turntable) {
    const float front = -0.5f * LevelLayout::kPlateThickness + SeatDepth(radius);
    if (turntable) return {0.0f, -front};
    return {front, 0.0f};
}

std::string Numbered(const char* name, std::size_t index) {
    return std::string(name) + " " + std::to_string(index + 1);
}

}  // namespace

struct LevelTemplateBuilder::Meshes {
    MeshPtr dome;
    MeshPtr smallDome;                            // for the small domes of narrow rim cells
    std::vector<MeshPtr> plates;                  // per piece
    std::vector<MeshPtr> outlines;                // per piece: the zone's outline
    std::vector<std::vector<MeshPtr>> colliders;  // per piece, per part
};

LevelTemplateBuilder::LevelTemplateBuilder(std::shared_ptr<const LevelDescription> description)
    : m_description(std::move(description)) {}

LevelTemplateBuilder::~LevelTemplateBuilder() = default;

std::shared_ptr<const LevelTemplateBuilder::Meshes> LevelTemplateBuilder::GetMeshes() const {
    if (std::shared_ptr<const Meshes> alive = m_meshes.lock()) return alive;
    using namespace LevelLayout;
    const LevelGeometry& g = *m_description->Geometry();
    auto meshes = std::make_unique<Meshes>();
    const float r = g.bubbleRadius;
    const bool turntable = m_description->Turntable();
    const float small = LevelGeometry::SmallRadius(r);
    meshes->dome =
        MeshFactory::Dome(r, DomeHeight(r), kDomeSegments, kDomeRings, 0.0f, Seat(r, turntable).stem);
    meshes->smallDome = MeshFactory::Dome(small, DomeHeight(small), kDomeSegments, kDomeRings, 0.0f,
                                          Seat(small, turntable).stem);
    for (const LevelPiece& piece : g.pieces) {
        Engine::UvMapping uv = piece.uv;
        uv.worldOffset = piece.pivot;
        std::vector<Engine::PlateHole> holes;
        for (const LevelPart& part : piece.parts) {
            for (glm::vec2 b : part.bubbles) holes.push_back({b - piece.pivot, r, kDomeSegments, turntable});
            for (glm::vec2 b : part.smallBubbles)
                holes.push_back({b - piece.pivot, small, kDomeSegments, turntable});
        }
        meshes->plates.push_back(MeshFactory::ExtrudedPlate(piece.plate.Translated(-piece.pivot),
                                                            kPlateThickness, kPlateBevel, kPlateBevelSegments,
                                                            uv, holes));
        meshes->outlines.push_back(MeshFactory::ZoneCell(piece.plate.Translated(-piece.pivot),
                                                         LevelMaterials::kZoneLineWidth,
                                                         LevelMaterials::kZoneGlowWidth));
        std::vector<MeshPtr> colliders;
        for (const LevelPart& part : piece.parts) {
            // A flat slab: the grab surface has no holes, so a touch on a dome still takes the piece.
            colliders.push_back(
                MeshFactory::ExtrudedPlate(part.outline.Translated(-piece.pivot), kPlateThickness, 0.0f, 0));
        }
        meshes->colliders.push_back(std::move(colliders));
    }
    std::shared_ptr<const Meshes> shared = std::move(meshes);
    m_meshes = shared;
    return shared;
}

GameObject& LevelTemplateBuilder::Build(Engine::Runtime& runtime) const {
    using namespace LevelLayout;
    const LevelDescription& d = *m_description;
    const LevelGeometry& g = *d.Geometry();
    const std::shared_ptr<const Meshes> shared = GetMeshes();
    const Meshes& meshes = *shared;
    const LevelMaterials& materials = runtime.Module<LevelMaterials>();
    const bool turntable = d.Turntable();

    GameObject& root = runtime.CreateGameObject(d.Name());
    root.GetTransform().SetLocalPosition(ToyCenter3());
    LevelController& controller = root.AddComponent<LevelController>();
    Transform* holder = &root.GetTransform();
    if (turntable) {
        auto& bonus = root.AddComponent<LevelBonusController>();
        GameObject& rotate = runtime.CreateGameObject("Rotate Object", holder);
        rotate.GetTransform().SetLocalEulerAngles({0.0f, LevelBonusController::kStartAngle, 0.0f});
        bonus.SetRotateObject(rotate.GetTransform());
        holder = &rotate.GetTransform();
    }
    GameObject& dummy = runtime.CreateGameObject("Complete Dummy", holder);

    // Pieces at their solved placement. Under the turntable's half turn a piece stands at the
    // mirrored spot and its contents are turned back, so the toy reads the same to the player.
    auto addBubble = [&](PopItController& part, const LevelPiece& source, glm::vec2 centre, float r,
                         const MeshPtr& dome) {
        const BubbleSeat seat = Seat(r, turntable);
        // The hit box spans the dome from its pivot to its apex, so a popped dome of a turned-over
        // toy (standing out of the face now towards the player) is still what a ray meets first.
        const float domeDepth = seat.stem + DomeHeight(r);
        GameObject& bubble = runtime.CreateGameObject("Bubble", &part.GetTransform());
        bubble.GetTransform().SetLocalPosition({centre - source.pivot, seat.pivotZ});
        auto& renderer = bubble.AddComponent<Engine::MeshRenderer>(dome, materials.PopIt());
        // The dome's UVs span its diameter; point them at the skin right under it.
        const Engine::UvMapping& uv = source.uv;
        const glm::vec2 skin = uv.Map(centre);
        const glm::vec2 scale = 2.0f * r * (uv.uvMax - uv.uvMin) / (uv.worldMax - uv.worldMin);
        renderer.SetUvTransform({scale.x, scale.y, skin.x - 0.5f * scale.x, skin.y - 0.5f * scale.y});
        bubble.AddComponent<Engine::BoxCollider>(glm::vec3(2.0f * r, 2.0f * r, domeDepth),
                                                 glm::vec3(0.0f, 0.0f, -0.5f * domeDepth));
        part.Init(bubble.AddComponent<PopItItem>());
    };
    std::vector<ContainerPopIt*> pieces;
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        const LevelPiece& source = g.pieces[k];
        GameObject& pieceObject = runtime.CreateGameObject(Numbered("Piece", k), holder);
        const glm::vec2 at = turntable ? glm::vec2(-source.pivot.x, source.pivot.y) : source.pivot;
        pieceObject.GetTransform().SetLocalPosition({at, 0.0f});
        ContainerPopIt& piece = pieceObject.AddComponent<ContainerPopIt>();

        GameObject& plate = runtime.CreateGameObject("Plate", &pieceObject.GetTransform());
        if (turntable) plate.GetTransform().SetLocalEulerAngles(kHalfTurn);
        plate.AddComponent<Engine::MeshRenderer>(meshes.plates[k], materials.PopIt());
        plate.AddComponent<Engine::ShadowCaster>();

        std::vector<PopItController*> parts;
        for (std::size_t p = 0; p < source.parts.size(); ++p) {
            GameObject& partObject =
                runtime.CreateGameObject(Numbered("Part", p), &pieceObject.GetTransform());
            if (turntable) partObject.GetTransform().SetLocalEulerAngles(kHalfTurn);
            PopItController& part = partObject.AddComponent<PopItController>();
            partObject.AddComponent<Engine::MeshCollider>(meshes.colliders[k][p]);
            for (glm::vec2 centre : source.parts[p].bubbles)
                addBubble(part, source, centre, g.bubbleRadius, meshes.dome);
            for (glm::vec2 centre : source.parts[p].smallBubbles)
                addBubble(part, source, centre, LevelGeometry::SmallRadius(g.bubbleRadius), meshes.smallDome);
            parts.push_back(&part);
        }
        piece.Init(parts);
        pieces.push_back(&piece);
    }

    // Zones lie on the table under the solved toy; they never turn.
    GameObject& zonesObject = runtime.CreateGameObject("Zones", &root.GetTransform());
    zonesObject.GetTransform().SetLocalPosition({0.0f, 0.0f, kZoneZ - kPieceZ});
    LevelZone& levelZone = zonesObject.AddComponent<LevelZone>();
    levelZone.SetMaterials(materials.ZoneOn(), materials.ZoneOff());
    std::vector<ContainerZone*> zones;
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        const LevelPiece& source = g.pieces[k];
        GameObject& zoneObject = runtime.CreateGameObject(Numbered("Zone", k), &zonesObject.GetTransform());
        zoneObject.GetTransform().SetLocalPosition({source.pivot, 0.0f});
        ContainerZone& zone = zoneObject.AddComponent<ContainerZone>();
        std::vector<ZoneItem*> cells;
        for (std::size_t p = 0; p < source.parts.size(); ++p) {
            const Engine::Bounds2D box = source.parts[p].outline.Bounds();
            const glm::vec2 at = box.Center() - source.pivot;
            GameObject& cell = runtime.CreateGameObject(Numbered("Cell", p), &zoneObject.GetTransform());
            cell.GetTransform().SetLocalPosition({at, 0.0f});
            cell.AddComponent<Engine::BoxCollider>(glm::vec3(box.Size(), kZoneColliderDepth));
            if (p == 0) {
                GameObject& outline = runtime.CreateGameObject("Outline", &cell.GetTransform());
                outline.GetTransform().SetLocalPosition({-at, 0.0f});
                outline.AddComponent<Engine::MeshRenderer>(meshes.outlines[k], materials.ZoneOff());
            }
            cells.push_back(&cell.AddComponent<ZoneItem>());
        }
        zone.Init(cells);
        zones.push_back(&zone);
    }
    levelZone.Init(zones);

    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        std::vector<ContainerPopIt*> neighbours;
        for (int n : g.pieces[k].neighbours) neighbours.push_back(pieces[static_cast<std::size_t>(n)]);
        pieces[k]->Init(neighbours);
    }
    controller.Init(levelZone, pieces, dummy.GetTransform());
    controller.SetCountCrystal(d.Crystals());
    controller.SetSoundDataLevel(d.Sound());
    controller.KeepAlive(shared);

    // Then every piece goes to its scattered start, turned about the player's view axis (the
    // turntable's half turn reverses a turn about its own z).
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const StartPose& pose = g.starts[k];
        Transform& t = pieces[k]->GetTransform();
        t.SetPosition({pose.position, kPieceZ});
        t.SetLocalEulerAngles({0.0f, 0.0f, turntable ? -pose.angle : pose.angle});
        t.SetLocalScale(glm::vec3(kLooseScale));
        pieces[k]->SetStartTransform(t.Position(), t.LocalEulerAngles(), t.LocalScale());
    }
    return root;
}
