#pragma once

#include <memory>

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

class LevelDescription;

// Turns a loaded level description into a level's object tree, the way a designer would put it
// together: the pieces built at their solved placement with their parts and bubbles, the zones
// under them, LevelController::Init run to record where every piece belongs, then each piece
// moved to its scattered start pose and that pose remembered. The tree, top down:
//
//   <name>              LevelController (+ LevelBonusController), at the toy's centre
//     Rotate Object     turntable levels only, local y = 180; holds what follows down to Zones
//     Complete Dummy    the merge anchor, at the toy's centre
//     Piece n           ContainerPopIt, at its start pose
//       Plate           the piece's silicone, one mesh with a hole under each bubble
//       Part n          PopItController + MeshCollider (the grab surface of one row's run)
//         Bubble        PopItItem + BoxCollider + the dome
//     Zones             LevelZone, on the table under the toy
//       Zone n          ContainerZone
//         Cell n        ZoneItem + BoxCollider (off); the first cell draws the zone's outline
//
// On a turntable the pieces' plates and parts are turned half round inside their pieces, so the
// toy faces the player while the turntable stands at 180 degrees. A turntable toy is also the same
// from both faces: its holes are rounded on both rims and its bubbles' pivots lie on the plate's
// middle plane, so a popped dome stands out of the back as an unpopped one does out of the front.
// Meshes are built on first use and shared by every instance; they live as long as some instance
// does (its controller keeps them), so the levels a long run has left behind hold no meshes.
class LevelTemplateBuilder {
public:
    explicit LevelTemplateBuilder(std::shared_ptr<const LevelDescription> description);
    ~LevelTemplateBuilder();

    Engine::GameObject& Build(Engine::Runtime& runtime) const;

private:
    struct Meshes;
    std::shared_ptr<const Meshes> GetMeshes() const;

    std::shared_ptr<const LevelDescription> m_description;
    mutable std::weak_ptr<const Meshes> m_meshes;
};
