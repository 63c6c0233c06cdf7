/*
 * Builds small levels out of bare game objects and checks what the Init methods of zones, pieces,
 * parts and the level controller store. Data flows downwards: a ContainerZone is given its cells,
 * LevelZone then passes its materials on to them, and LevelController pairs pieces with zones and
 * records solved positions. The calls must follow that order, because each one works on lists
 * filled by the one before. Nothing here steps the runtime, so all checked effects come from the
 * calls themselves.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"

namespace {

using Engine::GameObject;

// A level put together by hand the way the template builder does: two pieces, two zones of one
// cell each.
class LevelAuthoringTest : public ::testing::Test {
protected:
    // Makes one cell under the zone. With renderers it gets two, one on itself and one on a child,
    // so a test can tell a search through the children from a look at the cell alone. ZoneItem
    // goes on last, when the collider and the renderers are already there.
    ZoneItem& Cell(Engine::Transform& zone, bool withRenderers) {
        GameObject& cell = rt.CreateGameObject("Cell", &zone);
        cell.AddComponent<Engine::BoxCollider>();
        if (withRenderers) {
            cell.AddComponent<Engine::MeshRenderer>(mesh, off);
            GameObject& outline = rt.CreateGameObject("Outline", &cell.GetTransform());
            outline.AddComponent<Engine::MeshRenderer>(mesh, off);
        }
        return cell.AddComponent<ZoneItem>();
    }

    Engine::Runtime rt;
    // An empty mesh will do, as the renderers are only counted and never drawn.
    Engine::MeshPtr mesh = std::make_shared<Engine::Mesh>();
    // Two separate material objects, compared by pointer, so mixing up the on and off looks would
    // fail the test.
    Engine::MaterialPtr on = std::make_shared<Engine::Material>("Unlit", "On");
    Engine::MaterialPtr off = std::make_shared<Engine::Material>("Unlit", "Off");
};

TEST_F(LevelAuthoringTest, ZoneInitGivesEveryCellBothLooksItsRenderersAndSwitchesItsBoxOff) {
    GameObject& zones = rt.CreateGameObject("Zones");
    LevelZone& levelZone = zones.AddComponent<LevelZone>();
    // Set before levelZone.Init, which hands the materials on to the cells of the listed zones.
    levelZone.SetMaterials(on, off);
    GameObject& zoneObject = rt.CreateGameObject("Zone", &zones.GetTransform());
    ContainerZone& zone = zoneObject.AddComponent<ContainerZone>();
    ZoneItem& drawn = Cell(zoneObject.GetTransform(), true);
    ZoneItem& bare = Cell(zoneObject.GetTransform(), false);
    zone.Init(std::vector<ZoneItem*>{&drawn, &bare});
    // Confirms that the box starts out in the physics world, so that its absence later is the work
    // of levelZone.Init.
    ASSERT_TRUE(drawn.GetComponent<Engine::BoxCollider>()->InWorld());

    levelZone.Init({&zone});

    ASSERT_EQ(levelZone.GetZoneItemToIndex(0), &zone);
    // An index past the end gives null, and so does a negative one on the zone below.
    EXPECT_EQ(levelZone.GetZoneItemToIndex(1), nullptr);
    EXPECT_EQ(zone.GetZoneItemToIndex(1), &bare);
    EXPECT_EQ(zone.GetZoneItemToIndex(-1), nullptr);
    for (ZoneItem* cell : {&drawn, &bare}) {
        EXPECT_EQ(cell->MatOn(), on);
        EXPECT_EQ(cell->MatOff(), off);
        ASSERT_NE(cell->BoxCollider(), nullptr);
        EXPECT_FALSE(cell->BoxCollider()->Enabled());
        EXPECT_FALSE(cell->BoxCollider()->InWorld());
    }
    // The cell's own renderer and its child's.
    EXPECT_EQ(drawn.MeshRenderers().size(), 2u);
    // A cell without renderers is valid: it gets an empty list, and its materials and collider are
    // still set.
    EXPECT_TRUE(bare.MeshRenderers().empty());
}

TEST_F(LevelAuthoringTest, LevelInitRecordsEachPiecesZoneAndSolvedWorldPosition) {
    GameObject& root = rt.CreateGameObject("Level");
    // The root is moved off the origin so that local and world positions differ; a recorded local
    // position would then be caught.
    root.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    LevelController& controller = root.AddComponent<LevelController>();
    GameObject& dummy = rt.CreateGameObject("Complete Dummy", &root.GetTransform());
    LevelZone& levelZone = rt.CreateGameObject("Zones", &root.GetTransform()).AddComponent<LevelZone>();
    std::vector<ContainerZone*> zones;
    std::vector<ContainerPopIt*> pieces;
    const glm::vec3 solved[] = {{-1.0f, 0.5f, 0.0f}, {0.75f, -0.25f, 0.0f}};
    // Zones and pieces are appended in step, as the controller matches them by index: piece 0
    // belongs to zone 0.
    for (const glm::vec3& local : solved) {
        zones.push_back(
            &rt.CreateGameObject("Zone", &levelZone.GetTransform()).AddComponent<ContainerZone>());
        GameObject& piece = rt.CreateGameObject("Piece", &root.GetTransform());
        piece.GetTransform().SetLocalPosition(local);
        pieces.push_back(&piece.AddComponent<ContainerPopIt>());
    }
    // Must come before controller.Init, which receives levelZone and not the zone list itself.
    levelZone.Init(zones);

    controller.Init(levelZone, pieces, dummy.GetTransform());
    // Moving the pieces afterwards (to their start poses) does not move where they belong.
    for (ContainerPopIt* piece : pieces) piece->GetTransform().SetPosition({0.0f, -4.0f, 0.0f});

    ASSERT_EQ(controller.ContainerPopIts().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(controller.ContainerPopIts()[i].Get(), pieces[i]);
        EXPECT_EQ(pieces[i]->GetContainerZone(), zones[i]);
        // World place is root plus local, for instance (1, 2, 0) + (-1, 0.5, 0) = (0, 2.5, 0). The
        // tolerance covers rounding in the transform.
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(pieces[i]->FinishPosition(), glm::vec3(1, 2, 0) + solved[i], 1e-5f)));
    }
    EXPECT_EQ(controller.CompleteDummy(), &dummy.GetTransform());
    // Nothing in this test sets the crystal count, so 5 is what a new controller starts with.
    EXPECT_EQ(controller.CountCrystal(), 5);

    // Init again replaces the list rather than adding to it.
    controller.Init(levelZone, {pieces[1]}, dummy.GetTransform());
    ASSERT_EQ(controller.ContainerPopIts().size(), 1u);
    EXPECT_EQ(controller.ContainerPopIts()[0].Get(), pieces[1]);
}

TEST_F(LevelAuthoringTest, PieceAndPartListsAreCopiedAndTheStartPoseOverwritten) {
    GameObject& pieceObject = rt.CreateGameObject("Piece");
    ContainerPopIt& piece = pieceObject.AddComponent<ContainerPopIt>();
    ContainerPopIt& other = rt.CreateGameObject("Other").AddComponent<ContainerPopIt>();
    GameObject& partObject = rt.CreateGameObject("Part", &pieceObject.GetTransform());
    PopItController& part = partObject.AddComponent<PopItController>();
    PopItItem& first = rt.CreateGameObject("Bubble", &partObject.GetTransform()).AddComponent<PopItItem>();
    PopItItem& second = rt.CreateGameObject("Bubble", &partObject.GetTransform()).AddComponent<PopItItem>();

    // Each call appends one bubble, unlike LevelController::Init, which replaces its whole list.
    part.Init(first);
    part.Init(second);
    ASSERT_EQ(part.ListPopItItems().size(), 2u);
    EXPECT_EQ(part.ListPopItItems()[1].Get(), &second);
    part.Clear();
    EXPECT_TRUE(part.ListPopItItems().empty());

    // The spelled-out vector types choose between two overloads, one for parts and one for
    // neighbours. The second call must leave the list from the first untouched.
    piece.Init(std::vector<PopItController*>{&part});
    piece.Init(std::vector<ContainerPopIt*>{&other});
    ASSERT_EQ(piece.PopItControllers().size(), 1u);
    EXPECT_EQ(piece.PopItControllers()[0].Get(), &part);
    ASSERT_EQ(piece.NearestPopIts().size(), 1u);
    EXPECT_EQ(piece.NearestPopIts()[0].Get(), &other);

    piece.SetStartTransform({1, 2, 3}, {0, 0, 30}, glm::vec3(0.75f));
    // Compared exactly: the pose is kept as the numbers passed in, the rotation as Euler degrees,
    // with no trip through the transform.
    EXPECT_EQ(piece.StartPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(piece.StartRotation(), glm::vec3(0, 0, 30));
    EXPECT_EQ(piece.StartScale(), glm::vec3(0.75f));
}

}  // namespace
